// Checked arithmetic of the commands: every real operation and every integer counter checks its
// result and throws RuntimeError, which only the command trap catches.
#pragma once

#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>

class RuntimeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void raiseRuntimeError(const char *what);

// strtod in the C locale, whatever the process locale: reads a number written with a point.
double strtodC(const char *text);

// A 64-bit real whose operations fail on division by zero, overflow and invalid operations.
// Underflow to zero is not an error.
class Real {
  public:
    constexpr Real() = default;
    constexpr Real(double v) : v_(v) {}
    constexpr double value() const { return v_; }
    explicit constexpr operator double() const { return v_; }

    friend Real operator+(Real a, Real b) { return checked(a.v_ + b.v_); }
    friend Real operator-(Real a, Real b) { return checked(a.v_ - b.v_); }
    friend Real operator*(Real a, Real b) { return checked(a.v_ * b.v_); }
    friend Real operator/(Real a, Real b) {
        if (b.v_ == 0.0) [[unlikely]]
            raiseRuntimeError("division by zero");
        return checked(a.v_ / b.v_);
    }
    friend constexpr Real operator-(Real a) { return Real(-a.v_); }
    Real &operator+=(Real b) { return *this = *this + b; }
    Real &operator-=(Real b) { return *this = *this - b; }
    Real &operator*=(Real b) { return *this = *this * b; }
    Real &operator/=(Real b) { return *this = *this / b; }

    friend constexpr bool operator==(Real a, Real b) { return a.v_ == b.v_; }
    friend constexpr std::partial_ordering operator<=>(Real a, Real b) { return a.v_ <=> b.v_; }

    // The finiteness check behind every operation: operands are always finite, so a non-finite
    // result is an overflow (infinity) or an invalid operation (NaN).
    static Real checked(double v) {
        if (!std::isfinite(v)) [[unlikely]]
            raiseRuntimeError(std::isnan(v) ? "invalid operation" : "overflow");
        return Real(v);
    }

  private:
    double v_ = 0.0;
};

// base ^ exponent: 0 to a negative power is a division by zero, a negative base to a
// non-integer power is invalid, a result too large is an overflow.
Real pow(Real base, Real exponent);
Real sqrt(Real x);

// Fix: truncation toward zero (Fix(-0.7) is -0, written "0").
inline Real fix(Real x) {
    return Real(std::trunc(x.value()));
}

// Rounds to the nearest whole number, a half to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
inline double roundHalfEven(double x) {
    return std::nearbyint(x);
}

// A 16-bit or 32-bit signed counter whose arithmetic and conversions check its range.
template <typename T> class CheckedInt {
  public:
    constexpr CheckedInt() = default;
    constexpr CheckedInt(T v) : v_(v) {}
    constexpr T value() const { return v_; }
    operator Real() const { return Real(v_); }

    // Rounds half to even and checks the range, as a conversion of a real to this type does.
    static CheckedInt fromReal(Real x) {
        const double r = roundHalfEven(x.value());
        if (!(r >= std::numeric_limits<T>::min() && r <= std::numeric_limits<T>::max()))
            raiseRuntimeError("integer overflow");
        return CheckedInt(static_cast<T>(r));
    }
    static CheckedInt fromWide(int64_t v) {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) [[unlikely]]
            raiseRuntimeError("integer overflow");
        return CheckedInt(static_cast<T>(v));
    }

    friend CheckedInt operator+(CheckedInt a, CheckedInt b) { return fromWide(int64_t(a.v_) + b.v_); }
    friend CheckedInt operator-(CheckedInt a, CheckedInt b) { return fromWide(int64_t(a.v_) - b.v_); }
    friend CheckedInt operator*(CheckedInt a, CheckedInt b) { return fromWide(int64_t(a.v_) * b.v_); }
    friend CheckedInt operator-(CheckedInt a) { return fromWide(-int64_t(a.v_)); }
    CheckedInt &operator+=(CheckedInt b) { return *this = *this + b; }
    CheckedInt &operator-=(CheckedInt b) { return *this = *this - b; }
    CheckedInt &operator++() { return *this = *this + CheckedInt(1); }

    friend constexpr bool operator==(CheckedInt a, CheckedInt b) = default;
    friend constexpr auto operator<=>(CheckedInt a, CheckedInt b) = default;

  private:
    T v_ = 0;
};

using Int16 = CheckedInt<int16_t>;
using Int32 = CheckedInt<int32_t>;

inline Int16 toInt16(Real x) {
    return Int16::fromReal(x);
}
inline Int32 toInt32(Real x) {
    return Int32::fromReal(x);
}

// Narrows a plot coordinate to a 32-bit real; a value beyond its range is an overflow.
inline float toSingle(Real x) {
    const float f = static_cast<float>(x.value());
    if (std::isinf(f)) [[unlikely]]
        raiseRuntimeError("overflow in conversion to a 32-bit real");
    return f;
}

// An array with fixed bounds lo..hi; an index outside them is a run-time error.
template <typename T, int Lo, int Hi> class CheckedArray {
  public:
    static constexpr int lower = Lo;
    static constexpr int upper = Hi;

    T &operator[](int64_t i) { return data_[offset(i)]; }
    const T &operator[](int64_t i) const { return data_[offset(i)]; }
    template <typename I> T &operator[](CheckedInt<I> i) { return (*this)[int64_t(i.value())]; }
    template <typename I> const T &operator[](CheckedInt<I> i) const { return (*this)[int64_t(i.value())]; }
    void fill(const T &v) { data_.fill(v); }

  private:
    static std::size_t offset(int64_t i) {
        if (i < Lo || i > Hi) [[unlikely]]
            raiseRuntimeError("index out of bounds");
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, Hi - Lo + 1> data_{};
};
