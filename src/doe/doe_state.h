// Scratch tables of a plan run, kept in the window between the steps of one run.
#pragma once

struct DoeState {};
