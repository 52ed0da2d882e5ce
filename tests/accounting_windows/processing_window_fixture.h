#pragma once

#include <QTableWidget>
#include <QTest>

#include "accounting_windows/demo_fixture.h"
#include "ui/model/frame/status_bar_model.h"

namespace qm::accounting::demo {

// The demonstration folder as the processing windows see it: the command band, the status bar,
// the quit flag, and a few reads of the ledger.
class ProcessingWindowsDemo : public AccountingWindowsDemo {
protected:
    void SetUp() override {
        AccountingWindowsDemo::SetUp();
        session.statusBar = &statusBar;
        session.quitInProgress = &quitting;
    }

    template <typename W>
    void show(W& w) {
        w.resize(1200, 700);
        w.show();
        QApplication::setActiveWindow(&w);
        w.sheet().onMenuRefresh();
        settle();
    }
    QString lines() const {
        return conn->dialect().tableRef(QStringLiteral("ECRITURES"), data::Db::Compta);
    }
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) {
        return conn->scalar(sql.arg(lines()), binds);
    }
    // Clicks a cell of a grid, as the user does.
    static void click(QTableWidget* grid, int row, int column, bool twice = false) {
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        settle();
    }

    ui::StatusBarModel statusBar;
    bool quitting = false;
};

}  // namespace qm::accounting::demo
