#include "output/merge_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/money.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "letter_templates.h"
#include "output/merge_data.h"
#include "output/template_merge.h"
#include "support/test_database.h"

namespace qm::output {
namespace {

using core::Money;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList leftoverDataFiles() {
    return QDir::temp().entryList({QStringLiteral("qm-fusion-*")}, QDir::Files);
}

TEST(MergeDataFile, Windows1252LinesReadBackByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    MergeDataWriter writer(file);
    writer.writeLine({QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Note"),
                      QStringLiteral("Montant")});
    // Tabs and carriage returns inside a value become spaces, line feeds go; missing values are
    // empty and extra ones dropped.
    writer.writeLine(
        {QStringLiteral("Cœur"), QStringLiteral("Zoé"), QStringLiteral("ligne 1\r\nligne 2\tfin"),
         Money::fromUnits(1234).toString(Money::Format::Currency), QStringLiteral("en trop")});
    writer.writeLine({QStringLiteral("Ōta"), QString()});
    file.close();

    const QByteArray expected =
        "Nom\tPr\xE9nom\tNote\tMontant\r\n"
        "C\x9C"
        "ur\tZo\xE9\tligne 1 ligne 2 fin\t1\xA0"
        "234,00\xA0\x80\r\n"
        "?ta\t\t\t\r\n";
    EXPECT_EQ(readAll(path), expected);

    MergeData data;
    ASSERT_TRUE(readMergeDataFile(path, data));
    EXPECT_EQ(data.fields, (QStringList{QStringLiteral("Nom"), QStringLiteral("Prénom"),
                                        QStringLiteral("Note"), QStringLiteral("Montant")}));
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records[0][0], QStringLiteral("Cœur"));
}

TEST(MergeDataFile, ValueTextsUnderFrenchSettings) {
    EXPECT_EQ(mergeValueText(QVariant()), QString());
    EXPECT_EQ(mergeValueText(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(mergeValueText(QDateTime(QDate(2024, 3, 5), QTime(0, 0))),
              QStringLiteral("05/03/2024"));
    EXPECT_EQ(mergeValueText(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))),
              QStringLiteral("05/03/2024 09:07:03"));
    EXPECT_EQ(mergeValueText(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(mergeValueText(QVariant::fromValue(Money::fromCents(123450))),
              QStringLiteral("1234,5"));
    EXPECT_EQ(mergeValueText(true), QStringLiteral("Vrai"));
    EXPECT_EQ(mergeValueText(42), QStringLiteral("42"));
}

// A letter merged from the registrations of a test database.
class MergeServiceTest : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        dataFolder_ = dir_.filePath(QStringLiteral("donnees"));
        QDir().mkpath(MergeService::templatesFolder(dataFolder_));
        template_ = QDir(MergeService::templatesFolder(dataFolder_))
                        .filePath(QStringLiteral("lettre.docx"));
        ASSERT_TRUE(test::makeDocx(
            template_,
            "<w:p><w:fldSimple w:instr=\" MERGEFIELD Nom \"/><w:r><w:t xml:space=\"preserve\"> : "
            "</w:t></w:r><w:fldSimple w:instr=\" MERGEFIELD Reste \"/></w:p>"));
        auto& c = db_.conn();
        c.exec(QStringLiteral(
                   "INSERT INTO OD (OD_matricule, OD_nom, OD_date_naissance) VALUES (?, ?, ?)"),
               {QStringLiteral("M1"), QStringLiteral("Dupré"), QDate(1980, 5, 4)});
        c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom) VALUES (?, ?)"),
               {QStringLiteral("M2"), QStringLiteral("Abel")});
        for (auto [who, total, ce] : {std::tuple{"M1", 12345, 2000}, std::tuple{"M2", 5000, 0}})
            c.insert(QStringLiteral(
                         "INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule, TOTAL_total, "
                         "TOTAL_ce, TOTAL_famille) VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("Billetterie"), QString::fromLatin1(who),
                      QVariant::fromValue(Money::fromCents(total)),
                      QVariant::fromValue(Money::fromCents(ce)),
                      QVariant::fromValue(Money::fromCents(total - ce))});
        before_ = leftoverDataFiles();
    }

    // Name, birth date (Null for one member), then five amounts.
    const QString kSql = QStringLiteral(
        "SELECT OD.OD_nom, OD.OD_date_naissance, ACTIVITES.TOTAL_total, ACTIVITES.TOTAL_ce, "
        "ACTIVITES.TOTAL_famille, ACTIVITES.TOTAL_total AS T1, ACTIVITES.TOTAL_famille AS Reste "
        "FROM ACTIVITES LEFT JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule "
        "WHERE ACTIVITES.ACTIVITE_table = ? ORDER BY OD.OD_nom DESC");
    const QString kFields = QStringLiteral("Nom,Naissance,Total,CE,Famille,T1,Reste");

    QTemporaryDir dir_;
    qm::test::TestDatabase db_;
    core::FakeServices services_;
    QString dataFolder_;
    QString template_;
    QStringList before_;
};
QM_ON_EVERY_ENGINE(MergeServiceTest);

TEST_P(MergeServiceTest, QueryWithAmountsKeepsTheListAndMerges) {
    MergeService merge(&db_.conn(), services_.services(), dataFolder_, dir_.path());
    const MergeResult result =
        merge.writeMergeDataFromArray(template_, kFields, kSql, {QStringLiteral("Billetterie")},
                                      QStringLiteral("Billetterie"), {}, true, false);
    ASSERT_EQ(result.status, MergeResult::Status::Merged) << result.error.toStdString();
    EXPECT_EQ(services_.message.count(), 0);

    const QByteArray saved =
        readAll(MergeService::savedListPath(dataFolder_, QStringLiteral("Billetterie")));
    auto cur = [](qint64 cents) {
        return toWindows1252(Money::fromCents(cents).toString(Money::Format::Currency));
    };
    const QByteArray expected =
        "Nom\tNaissance\tTotal\tCE\tFamille\tT1\tReste\r\n"
        "Dupr\xE9\t04/05/1980\t" +
        cur(12345) + "\t" + cur(2000) + "\t" + cur(10345) + "\t" + cur(12345) + "\t" + cur(10345) +
        "\r\n" + "Abel\t\t" + cur(5000) + "\t" + cur(0) + "\t" + cur(5000) + "\t" + cur(5000) +
        "\t" + cur(5000) + "\r\n";
    EXPECT_EQ(saved, expected);

    const auto paragraphs = test::docxParagraphs(result.outputPath);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].text, QStringLiteral("Dupré : ") +
                                      Money::fromCents(10345).toString(Money::Format::Currency));
    EXPECT_TRUE(paragraphs[1].newPage);
    EXPECT_EQ(leftoverDataFiles(), before_);
}

TEST_P(MergeServiceTest, PlainAmountsAndFewerNamesThanColumns) {
    MergeService merge(&db_.conn(), services_.services(), dataFolder_, dir_.path());
    ASSERT_EQ(merge
                  .writeMergeDataFromArray(template_, QStringLiteral("Nom,Naissance,Total"), kSql,
                                           {QStringLiteral("Billetterie")}, QStringLiteral("Liste"),
                                           {}, true, true)
                  .status,
              MergeResult::Status::Merged);
    EXPECT_EQ(
        readAll(MergeService::savedListPath(dataFolder_, QStringLiteral("Liste"))),
        QByteArray("Nom\tNaissance\tTotal\r\nDupr\xE9\t04/05/1980\t123,45\r\nAbel\t\t50\r\n"));
}

TEST_P(MergeServiceTest, NoRecordKeepsOnlyTheNamesAndMergesNothing) {
    MergeService merge(&db_.conn(), services_.services(), dataFolder_, dir_.path());
    const MergeResult result =
        merge.writeMergeDataFromArray(template_, kFields, kSql, {QStringLiteral("Cinéma")},
                                      QStringLiteral("Vide"), {}, true, false);
    EXPECT_EQ(result.status, MergeResult::Status::NothingDone);
    EXPECT_EQ(readAll(MergeService::savedListPath(dataFolder_, QStringLiteral("Vide"))),
              QByteArray("Nom\tNaissance\tTotal\tCE\tFamille\tT1\tReste\r\n"));
    EXPECT_EQ(services_.message.count(), 0);
    EXPECT_EQ(leftoverDataFiles(), before_);
    EXPECT_EQ(
        merge.writeMergeDataFromArray(template_, kFields, kSql, {}, QString(), {}, true, false)
            .status,
        MergeResult::Status::NothingDone);  // no list name
}

TEST_P(MergeServiceTest, ArrayValuesSortedQueryCopyAndMissingTemplate) {
    MergeService merge(&db_.conn(), services_.services(), dataFolder_, dir_.path());
    const std::vector<QVariantList> values = {{QStringLiteral("Martin"), QStringLiteral("12")},
                                              {QStringLiteral("Nadal"), QVariant()}};
    const MergeResult fromArray =
        merge.writeMergeDataFromArray(template_, QStringLiteral("Nom,Reste"), {}, {},
                                      QStringLiteral("Tableau"), values, false, false);
    ASSERT_EQ(fromArray.status, MergeResult::Status::Merged);
    EXPECT_EQ(test::docxParagraphs(fromArray.outputPath)[1].text, QStringLiteral("Nadal : "));

    const QString target = dir_.filePath(QStringLiteral("copie.txt"));
    const MergeResult sorted =
        merge.writeMergeDataFile(template_, {}, QStringLiteral("Nom,Naissance"),
                                 QStringLiteral("SELECT OD_nom, OD_date_naissance FROM OD "
                                                "WHERE OD_nom <> ?"),
                                 {QStringLiteral("x")}, QStringLiteral("OD_nom"), true, target);
    ASSERT_EQ(sorted.status, MergeResult::Status::Merged);
    EXPECT_EQ(readAll(target), QByteArray("Nom\tNaissance\r\nAbel\t\r\nDupr\xE9\t04/05/1980\r\n"));

    const MergeResult missing = merge.writeMergeDataFromArray(
        dir_.filePath(QStringLiteral("absent.docx")), kFields, kSql,
        {QStringLiteral("Billetterie")}, QStringLiteral("Billetterie"), {}, false, false);
    EXPECT_EQ(missing.status, MergeResult::Status::NothingDone);
    EXPECT_EQ(services_.message.count(), 0);
    EXPECT_EQ(leftoverDataFiles(), before_);
}

TEST_P(MergeServiceTest, EngineFailureIsShownAndTheDataFileStillGoes) {
    const QString legacy =
        QDir(MergeService::templatesFolder(dataFolder_)).filePath(QStringLiteral("vieux.dot"));
    QFile f(legacy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xD0\xCF\x11\xE0");
    f.close();
    MergeService merge(&db_.conn(), services_.services(), dataFolder_, dir_.path());
    const MergeResult result =
        merge.writeMergeDataFromArray(legacy, kFields, kSql, {QStringLiteral("Billetterie")},
                                      QStringLiteral("Billetterie"), {}, false, false);
    EXPECT_EQ(result.status, MergeResult::Status::Failed);
    ASSERT_EQ(services_.message.count(), 1);
    const core::MsgRequest& shown = services_.message.requests()[0];
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Erreur (-2): Le modèle « vieux.dot »")))
        << shown.text.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("Publipostage avec Word"));
    EXPECT_EQ(shown.seconds, 30);
    EXPECT_EQ(leftoverDataFiles(), before_);
}

}  // namespace
}  // namespace qm::output
