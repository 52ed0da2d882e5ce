#include "output/excel_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "core/money.h"
#include "core/services/scripted_message_service.h"
#include "output_test_support.h"

namespace qm::output {
namespace {

using core::Money;
using core::MsgAnswer;

PrintableGrid paymentsList() {
    PrintableGrid grid;
    grid.title = QStringLiteral("Règlements");
    grid.columns = {{QStringLiteral("Adhérent"), 2400},
                    {QStringLiteral("Date"), 1200},
                    {QStringLiteral("Montant"), 1400, Qt::AlignRight},
                    {QStringLiteral("Enr"), 500, Qt::AlignLeft, true}};
    auto data = [](const QString& who, QDate date, qint64 cents, int key) {
        PrintableRow row;
        row.cells = {{who, {}},
                     {date.toString(QStringLiteral("dd/MM/yyyy")), date},
                     {Money::fromCents(cents).toString(Money::Format::Currency),
                      QVariant::fromValue(Money::fromCents(cents))},
                     {QString::number(key), key}};
        return row;
    };
    PrintableRow group;
    group.kind = PrintableRow::Kind::Group;
    group.cells = {{QStringLiteral("Groupe : Ménard"), {}}};
    grid.rows.push_back(group);
    grid.rows.push_back(data(QStringLiteral("Élise Ménard"), QDate(2024, 2, 29), 1250, 7));
    grid.rows.push_back(data(QStringLiteral("Paul Ménard"), QDate(2024, 3, 1), 875, 8));
    PrintableRow total;
    total.kind = PrintableRow::Kind::Total;
    total.cells = {{QStringLiteral("Total"), {}},
                   {},
                   {QStringLiteral("21,25 €"), QVariant::fromValue(Money::fromCents(2125))}};
    grid.rows.push_back(total);
    return grid;
}

TEST(ExcelExport, WorkbookHoldsCaptionsTypedCellsAndTotals) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.xlsx"));
    core::ScriptedMessageService messages;
    messages.answer(MsgAnswer::Yes);
    const ExcelExportResult result = exportGridToExcel(paymentsList(), file, false, messages);
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.openRequested);

    const QMap<QString, QString> cells = test::readCells(file);
    EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("Adhérent"));
    EXPECT_EQ(cells.value(QStringLiteral("C1")), QStringLiteral("Montant"));
    EXPECT_FALSE(cells.contains(QStringLiteral("D1")));  // hidden key column
    EXPECT_EQ(cells.value(QStringLiteral("A2")), QStringLiteral("Groupe : Ménard"));
    EXPECT_EQ(cells.value(QStringLiteral("A3")), QStringLiteral("Élise Ménard"));
    EXPECT_EQ(cells.value(QStringLiteral("B3")), QStringLiteral("45351"));  // 29/02/2024 as a date
    EXPECT_EQ(cells.value(QStringLiteral("C3")), QStringLiteral("12.5"));
    EXPECT_EQ(cells.value(QStringLiteral("C4")), QStringLiteral("8.75"));
    EXPECT_EQ(cells.value(QStringLiteral("A5")), QStringLiteral("Total"));
    EXPECT_EQ(cells.value(QStringLiteral("C5")), QStringLiteral("21.25"));

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].text,
              QStringLiteral("Un Fichier a été créé :\n") + file +
                  QStringLiteral("\n\nVoulez-vous ouvrir ce fichier ?"));
    EXPECT_EQ(messages.requests()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(messages.requests()[0].seconds, 30);
    EXPECT_EQ(messages.requests()[0].title,
              QStringLiteral("Quilmera - Exportation Microsoft Excel"));
}

TEST(ExcelExport, WithoutTotalsDropsOnlyAClosingTotalRow) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sans_totaux.xlsx"));
    ASSERT_TRUE(writeGridWorkbook(paymentsList(), file, true));
    const auto cells = test::readCells(file);
    EXPECT_TRUE(cells.contains(QStringLiteral("A4")));
    EXPECT_FALSE(cells.contains(QStringLiteral("A5")));

    // A single row is kept, total or not; a list without a closing total loses nothing.
    PrintableGrid one = paymentsList();
    one.rows.erase(one.rows.begin(), one.rows.end() - 1);
    ASSERT_TRUE(writeGridWorkbook(one, file, true));
    EXPECT_EQ(test::readCells(file).value(QStringLiteral("A2")), QStringLiteral("Total"));
    PrintableGrid noTotal = paymentsList();
    noTotal.rows.pop_back();
    ASSERT_TRUE(writeGridWorkbook(noTotal, file, true));
    EXPECT_EQ(test::readCells(file).value(QStringLiteral("A4")), QStringLiteral("Paul Ménard"));
}

TEST(ExcelExport, UnwritableFileSaysSoWithTheCallersTitle) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("absent/liste.xlsx"));
    for (auto [caller, title] :
         {std::pair{ExcelExportCaller::ActivitySheet, QStringLiteral("Quilmera")},
          std::pair{ExcelExportCaller::AnyGrid,
                    QStringLiteral("Quilmera - Exportation Microsoft Excel")}}) {
        core::ScriptedMessageService messages;
        const ExcelExportResult result =
            exportGridToExcel(paymentsList(), file, false, messages, caller);
        EXPECT_FALSE(result.written);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastText(),
                  QStringLiteral("Impossiblité de créer le Fichier :\n\n") + file);
        EXPECT_EQ(messages.requests()[0].title, title);
    }
}

TEST(ExcelExport, NothingForAnEmptyListOrNoFile) {
    QTemporaryDir dir;
    core::ScriptedMessageService messages;
    PrintableGrid empty = paymentsList();
    empty.rows.clear();
    const QString file = dir.filePath(QStringLiteral("vide.xlsx"));
    EXPECT_FALSE(exportGridToExcel(empty, file, false, messages).written);
    EXPECT_FALSE(exportGridToExcel(paymentsList(), QString(), false, messages).written);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ExcelExport, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.xlsx"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien");
    old.close();
    core::ScriptedMessageService messages;
    ASSERT_TRUE(exportGridToExcel(paymentsList(), file, false, messages).written);
    EXPECT_EQ(test::readCells(file).value(QStringLiteral("A1")), QStringLiteral("Adhérent"));
    // The workbook was written beside the file and renamed over it: nothing else is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("liste.xlsx")});
}

}  // namespace
}  // namespace qm::output
