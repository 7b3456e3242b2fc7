// Whether a call stops with the checked arithmetic's error; for tests with or without a window.
#pragma once

#include "core/numeric.h"

template <typename F> bool throwsRuntimeError(F &&f) {
    try {
        f();
    } catch (const RuntimeError &) {
        return true;
    }
    return false;
}
