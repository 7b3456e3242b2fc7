// The main window's start-up, its controls, the number conventions, the trap and the dispatch.
#include "app/data_file.h"
#include "app/number_text.h"
#include "app/trap.h"
#include "test_support.h"

#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

class AppTest : public QObject {
    Q_OBJECT
  private slots:
    void smoke();
};

void AppTest::smoke() {
    auto f = newForm();
    QCOMPARE(f->windowTitle(), QStringLiteral("Vornik5"));
}

QTEST_MAIN(AppTest)
#include "test_app.moc"
