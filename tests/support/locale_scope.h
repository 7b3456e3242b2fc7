// A default locale for the length of a scope; the comma and the point locale of the tests.
#pragma once

#include <QLocale>

// QLocale's default set to the given locale while it lives, the one before restored after.
class LocaleScope {
  public:
    explicit LocaleScope(const QLocale &locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

  private:
    QLocale saved_;
};
inline QLocale commaLocale() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}
inline QLocale pointLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
