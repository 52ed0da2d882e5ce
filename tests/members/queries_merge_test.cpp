// The merge data of the member query (member card and person list) read back, and the mailing
// of the merged letters on the recording transport.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/services/fake_services.h"
#include "member_fixture.h"
#include "members/queries/query_mailing.h"
#include "members/queries/query_merge.h"
#include "output/email_statements.h"
#include "output/merge_data.h"
#include "output/template_merge.h"

namespace qm::test {
namespace {

using members::queries::MergeDataFile;
using members::queries::MergeSort;
using Outcome = members::queries::QueryMergeOutcome::Status;

// A merge that keeps a copy of each data file it is given as its "document".
class CopyingEngine : public output::MergeEngine {
public:
    explicit CopyingEngine(QString folder) : folder_(std::move(folder)) {}
    int initialise(int) override { return 0; }
    int merge(const QString&, const QString& dataFile, int) override {
        output_ = QDir(folder_).filePath(QStringLiteral("lettre%1.txt").arg(++merges));
        QFile::remove(output_);
        return QFile::copy(dataFile, output_) ? 0 : -1;
    }
    int lastErrorNumber() const override { return -1; }
    QString lastErrorText() const override { return QStringLiteral("copie impossible"); }
    QString outputPath() const override { return output_; }
    int merges = 0;

private:
    QString folder_;
    QString output_;
};

// The e-mail dialog answered by the user.
class AnsweringEmailHost : public output::EmailFormHost {
public:
    void showModal(output::EmailForm& form) override {
        caption = form.caption;
        form.text = QStringLiteral("Bonjour,\nveuillez trouver votre lettre.");
        accept ? form.validate() : form.cancel();
    }
    bool accept = true;
    QString caption;
};

output::MergeData readBack(const QString& path) {
    output::MergeData data;
    EXPECT_TRUE(output::readMergeDataFile(path, data)) << qPrintable(path);
    return data;
}

QString field(const output::MergeData& d, size_t record, const char* name) {
    const int i = int(d.fields.indexOf(QString::fromUtf8(name)));
    EXPECT_GE(i, 0) << name;
    return i < 0 ? QString() : d.records.at(record).value(i);
}

class QueryMergeDb : public MembersDb {
protected:
    void SetUp() override {
        MembersDb::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(temp.isValid());
        // The temporary data files land in our folder, where the tests count them.
        previousTmp = qgetenv("TMPDIR");
        tmpSet = true;
        qputenv("TMPDIR", temp.path().toUtf8());
        conn().exec(QStringLiteral("UPDATE LICENCE SET LICENCE_nom = ?"),
                    {QStringLiteral("CSE Acme")});
        insertRow(conn(), "CONJOINTS_situation",
                  {{"SITUATION_id", 3}, {"SITUATION_libelle", "Cadre"}});
        insertRow(conn(), "ENFANTS_a_charge", {{"A_CHARGE_id", 1}, {"A_CHARGE_libelle", "Oui"}});
        member("M1", {{"OD_nom", "DUPONT"},
                      {"OD_prenoms", "Jean"},
                      {"OD_genre", 1},
                      {"OD_service", "Paie"},
                      {"OD_contact_email", "jean@acme.fr"},
                      {"OD_situation_famille", "M"}});
        member("M2", {{"OD_nom", "ALBERT"},
                      {"OD_prenoms", "Zoé"},
                      {"OD_genre", 2},
                      {"OD_service", "Ventes"},
                      {"OD_contact_email", "zoe@acme.fr"},
                      {"OD_situation_famille", "M"},
                      {"OD_residence_adresse", "1 rue Haute\r\nBâtiment B"}});
        member("M3", {{"OD_nom", "BERNARD"}, {"OD_prenoms", "Luc"}, {"OD_service", "Achats"}});
        insertRow(conn(), "CONJOINTS",
                  {{"CONJOINT_matricule", "M1"},
                   {"CONJOINT_annee", 2024},
                   {"CONJOINT_nom", "DUPONT"},
                   {"CONJOINT_prenoms", "Paul"},
                   {"CONJOINT_genre", 1},
                   {"CONJOINT_situation", 3}});
        insertRow(
            conn(), "REVENUS",
            {{"REVENU_matricule", "M1"}, {"REVENU_annee", 2024}, {"REVENU_enfants_a_charge", 2}});
        for (auto [first, year, genre] :
             {std::tuple{"Léa", 2010, 3}, std::tuple{"Tom", 2014, 1}, std::tuple{"Ana", 2012, 2}})
            child("M1", first, QDate(year, 5, 1), genre);
        // Last year's child never shows.
        insertRow(conn(), "ENFANTS",
                  {{"ENFANT_matricule", "M1"},
                   {"ENFANT_annee", 2023},
                   {"ENFANT_nom", "DUPONT"},
                   {"ENFANT_prenoms", "Ancien"}});
        run.referenceYear = QStringLiteral("2024");
        run.members = true;
        context = members::queries::loadMergeContext(conn());
    }
    void TearDown() override {
        if (tmpSet && previousTmp.isNull())
            qunsetenv("TMPDIR");
        else if (tmpSet)
            qputenv("TMPDIR", previousTmp);
        MembersDb::TearDown();
    }
    void child(const char* number, const QString& first, const QDate& born, int genre) {
        insertRow(conn(), "ENFANTS",
                  {{"ENFANT_matricule", number},
                   {"ENFANT_annee", 2024},
                   {"ENFANT_nom", "DUPONT"},
                   {"ENFANT_prenoms", first},
                   {"ENFANT_genre", genre},
                   {"ENFANT_a_charge", 1},
                   {"ENFANT_date_naissance", born}});
    }
    MergeDataFile card(const QString& templatePath = QStringLiteral("Modèle.docx"),
                       MergeSort sort = MergeSort::Name) {
        return members::queries::writeMemberCardData(conn(), context, run, templatePath,
                                                     QStringLiteral("Objet"), sort, &macros);
    }
    QStringList tempFiles() const {
        return QDir(temp.path()).entryList({QStringLiteral("txt*")}, QDir::Files);
    }
    QString templateFile() {
        const QString path = QDir(temp.path()).filePath(QStringLiteral("Convocation.docx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("modele");
        return path;
    }

    QTemporaryDir temp;
    QByteArray previousTmp;
    bool tmpSet = false;
    members::queries::MemberQueryRun run;
    members::queries::MergeContext context;
    core::FakeMacroRunner macros;
};

TEST_P(QueryMergeDb, MemberCardReadBack) {
    settings.agencyCaption = QStringLiteral("Site \"A\"");
    if (count(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")) == 0)
        insertRow(conn(), "OPTIONS", {{"OD_agence2", settings.agencyCaption}});
    else
        conn().exec(QStringLiteral("UPDATE OPTIONS SET OD_agence2 = ?"), {settings.agencyCaption});
    context = members::queries::loadMergeContext(conn());
    const MergeDataFile f = card(QStringLiteral("Modèle.docx"), MergeSort::Service);
    ASSERT_EQ(f.status, MergeDataFile::Status::Written);
    const output::MergeData d = readBack(f.path);
    ASSERT_EQ(d.fields.size(), 125);
    EXPECT_EQ(d.fields[5], QStringLiteral("\"Site \"\"A\"\"\""));
    EXPECT_EQ(d.fields[54], QStringLiteral("enfant1_sexe"));
    EXPECT_EQ(d.fields[123], QStringLiteral("enfant10_situation"));
    ASSERT_EQ(d.records.size(), 3u);
    // By service: Achats, Paie, Ventes.
    EXPECT_EQ(field(d, 0, "matricule"), "M3");
    EXPECT_EQ(field(d, 1, "matricule"), "M1");
    EXPECT_EQ(field(d, 2, "matricule"), "M2");
    // The member with spouse and three children, oldest first.
    EXPECT_EQ(field(d, 1, "genre"), "Monsieur");
    EXPECT_EQ(field(d, 1, "situation_familiale"), QString::fromUtf8("Marié"));
    EXPECT_EQ(field(d, 1, "conjoint_genre"), "Monsieur");
    EXPECT_EQ(field(d, 1, "conjoint_situation"), "Cadre");
    EXPECT_EQ(field(d, 1, "ce"), "CSE Acme");
    EXPECT_EQ(field(d, 1, "objet"), "Objet");
    EXPECT_EQ(QStringList({field(d, 1, "enfant1_prenoms"), field(d, 1, "enfant2_prenoms"),
                           field(d, 1, "enfant3_prenoms"), field(d, 1, "enfant4_prenoms")}),
              QStringList({QString::fromUtf8("Léa"), "Ana", "Tom", ""}));
    EXPECT_EQ(QStringList({field(d, 1, "enfant1_sexe"), field(d, 1, "enfant2_sexe"),
                           field(d, 1, "enfant3_sexe")}),
              QStringList({"F", "", "G"}));
    EXPECT_EQ(field(d, 1, "enfant1_date_naissance"), "01/05/2010");
    EXPECT_EQ(field(d, 1, "enfant1_a_charge"), "Oui");
    EXPECT_EQ(field(d, 1, "revenu_ir"), "2024");
    // No spouse of the year: no spouse title; a woman's marital status; the address on one line.
    EXPECT_EQ(field(d, 2, "conjoint_genre"), "");
    EXPECT_EQ(field(d, 2, "situation_familiale"), QString::fromUtf8("Mariée"));
    EXPECT_EQ(field(d, 2, "adresse"), QString::fromUtf8("1 rue Haute Bâtiment B"));
    EXPECT_EQ(field(d, 0, "genre"), " ");
    EXPECT_EQ(field(d, 0, "revenu_ir"), "2024");
    QFile::remove(f.path);
}

TEST_P(QueryMergeDb, ChildrenConditionsAndTheEleventhChild) {
    // A condition on the children's columns selects as the result does.
    run.conditions = {QStringLiteral("ENFANT_prenoms = ?"), {QStringLiteral("Tom")}};
    MergeDataFile f = card();
    ASSERT_EQ(f.status, MergeDataFile::Status::Written);
    output::MergeData d = readBack(f.path);
    ASSERT_EQ(d.records.size(), 1u);
    EXPECT_EQ(field(d, 0, "matricule"), "M1");
    QFile::remove(f.path);

    // Ten groups only: the member whose further children are left out is named.
    for (int n = 0; n < 9; ++n) child("M3", QStringLiteral("E%1").arg(n), QDate(2000 + n, 1, 1), 1);
    run.conditions = {};
    f = card();
    ASSERT_EQ(f.status, MergeDataFile::Status::Written);
    EXPECT_TRUE(f.cutMembers.isEmpty());
    QFile::remove(f.path);
    child("M3", QStringLiteral("Dernier"), QDate(2020, 1, 1), 1);
    child("M3", QStringLiteral("Onzième"), QDate(2021, 1, 1), 1);
    f = card();
    ASSERT_EQ(f.status, MergeDataFile::Status::Written);
    EXPECT_EQ(f.cutMembers, QStringList({QStringLiteral("M3 BERNARD Luc")}));
    d = readBack(f.path);
    EXPECT_EQ(field(d, 1, "matricule"), "M3");
    EXPECT_EQ(field(d, 1, "enfant10_prenoms"), "Dernier");
    EXPECT_EQ(d.records[1].size(), 125);
    core::ScriptedMessageService said;
    EXPECT_TRUE(members::queries::reportMergeData(f, &said));
    EXPECT_TRUE(said.lastText().contains(QStringLiteral("M3 BERNARD Luc")));
    QFile::remove(f.path);
}

TEST_P(QueryMergeDb, IncomeRateOfEachMember) {
    // The macro gives M1 a rate, fails on M2 and leaves M3's untouched.
    macros.on("Fonctions", "onRevenus", [](QVariantList& args) {
        if (args[0].toString() == QLatin1String("M2"))
            return core::MacroResult{false, {}, QStringLiteral("Division par zéro")};
        if (args[0].toString() == QLatin1String("M1"))
            args[2] = 0.125f;
        return core::MacroResult{true, {}, {}};
    });
    const MergeDataFile f = card(QStringLiteral("/m/Fiche de calcul du CVL.dotx"));
    ASSERT_EQ(f.status, MergeDataFile::Status::Written);
    const output::MergeData d = readBack(f.path);
    ASSERT_EQ(d.fields.size(), 127);
    EXPECT_EQ(d.fields.mid(124),
              QStringList({"revenu_ir", "revenu_enfants_a_charge", "revenu_cvl"}));
    // Name order: ALBERT (M2), BERNARD (M3), DUPONT (M1).
    EXPECT_EQ(field(d, 0, "revenu_cvl"), "");
    EXPECT_EQ(field(d, 1, "revenu_cvl"), "0,00%");
    EXPECT_EQ(field(d, 2, "revenu_cvl"), "12,50%");
    EXPECT_EQ(field(d, 2, "revenu_enfants_a_charge"), "2");
    QFile::remove(f.path);

    const MergeDataFile listing = card(QStringLiteral("/m/Listing Salariés.dotx"));
    EXPECT_EQ(readBack(listing.path).fields.size(), 125);
    EXPECT_EQ(macros.callCount("Fonctions", "onRevenus"), 6);
    QFile::remove(listing.path);
}

TEST_P(QueryMergeDb, PersonListReadBack) {
    run.spouses = run.children = true;
    const MergeDataFile f = members::queries::writePersonListData(
        conn(), context, run, QStringLiteral("Objet"), MergeSort::Service);
    ASSERT_EQ(f.status, MergeDataFile::Status::Written);
    const output::MergeData d = readBack(f.path);
    ASSERT_EQ(d.fields.size(), 60);
    EXPECT_EQ(d.fields[41], QStringLiteral("OD_rib_beneficiaire"));
    QStringList lines;
    for (size_t i = 0; i < d.records.size(); ++i)
        lines << field(d, i, "matricule") + ":" + field(d, i, "rang") + ":" +
                     field(d, i, "conjoint_prenoms") + field(d, i, "enfant_prenoms");
    // By service, each household together: the member, the spouse, the children.
    EXPECT_EQ(lines, QStringList({"M3:1:", "M1:1:", "M1:2:Paul", "M1:3:Ana",
                                  QString::fromUtf8("M1:3:Léa"), "M1:3:Tom", "M2:1:"}));
    EXPECT_EQ(field(d, 2, "conjoint_genre"), "Monsieur");
    EXPECT_EQ(field(d, 2, "conjoint_situation"), "Cadre");
    EXPECT_EQ(field(d, 3, "enfant_genre"), "Mademoiselle");
    EXPECT_EQ(field(d, 5, "enfant_genre"), "Monsieur");
    EXPECT_EQ(field(d, 4, "enfant_date_naissance"), "01/05/2010");
    EXPECT_EQ(field(d, 1, "conjoint_genre"), "");
    EXPECT_EQ(field(d, 4, "nom"), "DUPONT");
    EXPECT_EQ(field(d, 6, "situation_familiale"), "M");
    EXPECT_EQ(field(d, 6, "adresse"), QString::fromUtf8("1 rue Haute Bâtiment B"));
    EXPECT_EQ(field(d, 0, "ce"), "CSE Acme");
    QFile::remove(f.path);
}

TEST_P(QueryMergeDb, EmptyOrFailedRunMergesNothing) {
    CopyingEngine engine(temp.path());
    core::FakeServices services;
    members::queries::QueryMergeTools tools;
    tools.engine = &engine;
    tools.outputFolder = temp.path();
    members::queries::QueryMergeRequest request;
    request.templatePath = templateFile();
    struct Case {
        bool memberCard;
        rules::SqlFragment conditions;
        QString message;
    };
    const QString hostile = QStringLiteral("'); DELETE FROM OD;--");
    const std::vector<Case> cases = {
        {true,
         {QStringLiteral("OD_nom = ?"), {hostile}},
         QStringLiteral("La requête ne peut afficher aucune information !")},
        {false,
         {QStringLiteral("OD_nom = ?"), {hostile}},
         QStringLiteral("La requête ne peut afficher aucune information !")},
        {true,
         {QStringLiteral("PAS_DE_COLONNE = 1"), {}},
         QStringLiteral("La requête est erronée !")},
        {false,
         {QStringLiteral("PAS_DE_COLONNE = 1"), {}},
         QStringLiteral("La requête est erronée !")},
    };
    for (const Case& c : cases) {
        run.conditions = c.conditions;
        request.memberCard = c.memberCard;
        const int before = services.message.count();
        const auto out =
            members::queries::runQueryMerge(conn(), services.services(), run, request, tools);
        EXPECT_EQ(out.status, Outcome::NoData);
        ASSERT_EQ(services.message.count(), before + 1);
        EXPECT_EQ(services.message.lastText(), c.message);
        EXPECT_EQ(services.message.requests().back().title,
                  QString::fromUtf8("Quilmera - Requête OD et AD"));
    }
    EXPECT_EQ(engine.merges, 0);
    EXPECT_TRUE(tempFiles().isEmpty()) << qPrintable(tempFiles().join(','));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OD")), 3);

    // A run that finds members merges them; its data file goes afterwards.
    run.conditions = {};
    const auto merged =
        members::queries::runQueryMerge(conn(), services.services(), run, request, tools);
    EXPECT_EQ(merged.status, Outcome::Merged);
    EXPECT_EQ(readBack(merged.outputPath).records.size(), 3u);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_P(QueryMergeDb, MailingSendsEachMemberItsLetter) {
    CopyingEngine engine(temp.path());
    core::FakeServices services;
    AnsweringEmailHost host;
    members::queries::QueryMergeTools tools;
    tools.engine = &engine;
    tools.outputFolder = temp.path();
    tools.emailHost = &host;
    members::queries::QueryMergeRequest request;
    request.templatePath = templateFile();
    request.title = QStringLiteral("Arbre de Noël");
    run.emailOnly = true;
    run.children = true;

    const auto out =
        members::queries::runQueryMerge(conn(), services.services(), run, request, tools);
    ASSERT_EQ(out.status, Outcome::Mailed);
    EXPECT_EQ(host.caption, QString::fromUtf8("3 Courriels à envoyer"));
    // M3 has no address: the two others went.
    EXPECT_EQ(out.mailing.sent, 2);
    ASSERT_EQ(out.mailing.failed.size(), 1);
    EXPECT_TRUE(out.mailing.failed[0].startsWith(QStringLiteral("M3 BERNARD Luc")));
    const auto& sent = services.mail.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].to, QStringList({"jean@acme.fr"}));
    EXPECT_EQ(sent[1].subject, QString::fromUtf8("CSE Acme - Arbre de Noël"));
    EXPECT_EQ(sent[1].body, QStringLiteral("Bonjour,\nveuillez trouver votre lettre."));
    EXPECT_TRUE(sent[1].saveAsDraft);
    ASSERT_EQ(sent[1].attachments.size(), 1u);
    EXPECT_EQ(sent[1].attachments[0].name, QStringLiteral("Convocation.txt"));
    // The letter holds the member's own lines: the member and the three children.
    const output::MergeData letter = readBack(sent[1].attachments[0].filePath);
    ASSERT_EQ(letter.records.size(), 4u);
    for (size_t i = 0; i < letter.records.size(); ++i)
        EXPECT_EQ(field(letter, i, "matricule"), "M1");
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("2 courriels ont été envoyés.\n\nNon envoyés (1) :\n") +
                  out.mailing.failed[0]);
    EXPECT_TRUE(tempFiles().isEmpty());

    // A refusing channel: nothing goes, every member is named; a cancelled dialog sends nothing.
    services.mail.failWith(QStringLiteral("Serveur injoignable"));
    const auto refused =
        members::queries::runQueryMerge(conn(), services.services(), run, request, tools);
    EXPECT_EQ(refused.mailing.sent, 0);
    EXPECT_EQ(refused.mailing.failed.size(), 3);
    EXPECT_TRUE(refused.mailing.failed.join('\n').contains(
        QStringLiteral("zoe@acme.fr> : Serveur injoignable")));
    host.accept = false;
    const int attempts = services.mail.attempts();
    EXPECT_EQ(
        members::queries::runQueryMerge(conn(), services.services(), run, request, tools).status,
        Outcome::Cancelled);
    EXPECT_EQ(services.mail.attempts(), attempts);
    EXPECT_TRUE(tempFiles().isEmpty());
}

QM_ON_EVERY_ENGINE(QueryMergeDb);

}  // namespace
}  // namespace qm::test
