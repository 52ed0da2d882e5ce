#include "output/template_merge.h"

#include <gtest/gtest.h>

#include <quazip/quazipfileinfo.h>
#include <QFile>
#include <QTemporaryDir>

#include "letter_templates.h"
#include "output/merge_data.h"

namespace qm::output {
namespace {

using test::Paragraph;

class TemplateMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = dir_.filePath(QStringLiteral("donnees.txt"));
        QFile file(data_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        MergeDataWriter writer(file);
        writer.writeLine({QStringLiteral("Prénom"), QStringLiteral("Nom"),
                          QStringLiteral("Montant"), QStringLiteral("Ville")});
        writer.writeLine({QStringLiteral("Zoé"), QStringLiteral("Dupré"), QStringLiteral("12,50 €"),
                          QStringLiteral("Saint-Étienne")});
        writer.writeLine(
            {QStringLiteral("Marc"), QStringLiteral("Lefèvre"), QString(), QStringLiteral("Lyon")});
        writer.writeLine({QStringLiteral("Anne"), QStringLiteral("O'Neil"),
                          QStringLiteral("3,00 €"), QStringLiteral("Nantes")});
    }

    std::vector<QStringList> pages(const std::vector<Paragraph>& paragraphs) {
        std::vector<QStringList> out;
        for (const Paragraph& p : paragraphs) {
            if (out.empty() || p.newPage)
                out.emplace_back();
            if (!p.text.isEmpty())
                out.back() << p.text;
        }
        return out;
    }

    QTemporaryDir dir_;
    QString data_;
};

// Simple and split fields, switches, a field of another kind and an unknown name.
const QByteArray kWordBody =
    "<w:p><w:r><w:t xml:space=\"preserve\">Bonjour </w:t></w:r>"
    "<w:fldSimple w:instr=\" MERGEFIELD Prénom \\* MERGEFORMAT \"><w:r><w:rPr><w:b/></w:rPr>"
    "<w:t>«Prénom»</w:t></w:r></w:fldSimple><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
    "<w:r><w:instrText xml:space=\"preserve\"> MERGE</w:instrText></w:r>"
    "<w:r><w:instrText xml:space=\"preserve\">FIELD \"Nom\" \\* Upper </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>«Nom»</w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Montant : </w:t></w:r>"
    "<w:fldSimple w:instr=\" MERGEFIELD montant \\b &quot;soit &quot; \"/></w:p>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
    "<w:fldSimple w:instr=\" MERGEFIELD Inconnu "
    "\"><w:r><w:t>«Inconnu»</w:t></w:r></w:fldSimple></w:p>";

TEST_F(TemplateMergeTest, WordTemplateGivesAPagePerRecord) {
    for (const bool asTemplate : {false, true}) {
        SCOPED_TRACE(asTemplate ? "dotx" : "docx");
        const QString model = dir_.filePath(asTemplate ? QStringLiteral("lettre.dotx")
                                                       : QStringLiteral("lettre.docx"));
        ASSERT_TRUE(test::makeDocx(model, kWordBody, asTemplate));
        TemplateMergeEngine engine(dir_.path());
        ASSERT_EQ(engine.initialise(3), 0);
        ASSERT_EQ(engine.merge(model, data_, 0), 0) << engine.lastErrorText().toStdString();
        const QString out = engine.outputPath();
        EXPECT_TRUE(out.endsWith(QLatin1String(".docx")));

        const auto merged = pages(test::docxParagraphs(out));
        ASSERT_EQ(merged.size(), 3u);
        EXPECT_EQ(merged[0], (QStringList{QStringLiteral("Bonjour Zoé DUPRÉ"),
                                          QStringLiteral("Montant : soit 12,50 €"),
                                          QStringLiteral("Page 1«Inconnu»")}));
        EXPECT_EQ(merged[1][0], QStringLiteral("Bonjour Marc LEFÈVRE"));
        EXPECT_EQ(merged[1][1], QStringLiteral("Montant : "));  // "soit " only before a value
        EXPECT_EQ(merged[2][0], QStringLiteral("Bonjour Anne O'NEIL"));

        const QByteArray xml = test::zipEntry(out, QStringLiteral("word/document.xml"));
        EXPECT_EQ(xml.count("MERGEFIELD Prénom"), 0);
        EXPECT_EQ(xml.count("MERGEFIELD Inconnu"), 3);  // unknown names stay fields
        EXPECT_EQ(xml.count(" PAGE "), 3);
        EXPECT_EQ(xml.count("<w:b/>"), 3);  // the field's own formatting
        const QByteArray types = test::zipEntry(out, QStringLiteral("[Content_Types].xml"));
        EXPECT_TRUE(types.contains("wordprocessingml.document.main+xml"));
        EXPECT_FALSE(types.contains("template"));
    }
}

TEST_F(TemplateMergeTest, OpenDocumentFieldsAndFooter) {
    const QString model = dir_.filePath(QStringLiteral("lettre.ott"));
    const QByteArray text =
        "<text:user-field-decls><text:user-field-decl office:value-type=\"string\" "
        "office:string-value=\"\" text:name=\"Ville\"/></text:user-field-decls>"
        "<text:p>Bonjour <text:database-display text:table-name=\"Fusion\" "
        "text:table-type=\"table\" "
        "text:column-name=\"Prénom\">&lt;Prénom&gt;</text:database-display> "
        "<text:database-display text:table-name=\"Fusion\" text:table-type=\"table\" "
        "text:column-name=\"Nom\">&lt;Nom&gt;</text:database-display></text:p>"
        "<text:p>Ville : <text:span><text:user-field-get "
        "text:name=\"Ville\">Ville</text:user-field-get>"
        "</text:span></text:p>";
    const QByteArray footer =
        "Réf. <text:database-display text:table-name=\"Fusion\" text:table-type=\"table\" "
        "text:column-name=\"Nom\">&lt;Nom&gt;</text:database-display>";
    ASSERT_TRUE(test::makeOdt(model, text, footer, true));

    TemplateMergeEngine engine(dir_.path());
    ASSERT_EQ(engine.merge(model, data_, 0), 0) << engine.lastErrorText().toStdString();
    const QString out = engine.outputPath();
    EXPECT_TRUE(out.endsWith(QLatin1String(".odt")));
    const auto merged = pages(test::odtParagraphs(out));
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], (QStringList{QStringLiteral("Bonjour Zoé Dupré"),
                                      QStringLiteral("Ville : Saint-Étienne")}));
    EXPECT_EQ(merged[1], (QStringList{QStringLiteral("Bonjour Marc Lefèvre"),
                                      QStringLiteral("Ville : Lyon")}));
    EXPECT_EQ(merged[2][1], QStringLiteral("Ville : Nantes"));

    const QByteArray content = test::zipEntry(out, QStringLiteral("content.xml"));
    EXPECT_EQ(content.count("user-field-decls>"), 2);  // declared once (open and close tags)
    EXPECT_TRUE(content.contains("fo:break-before=\"page\""));
    EXPECT_TRUE(test::zipEntry(out, QStringLiteral("styles.xml")).contains("Réf. Dupré"));

    // A text document again: mimetype first and stored, as readers require.
    EXPECT_EQ(test::zipEntry(out, QStringLiteral("mimetype")),
              QByteArray("application/vnd.oasis.opendocument.text"));
    QuaZip zip(out);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    ASSERT_TRUE(zip.goToFirstFile());
    QuaZipFileInfo64 first;
    zip.getCurrentFileInfo(&first);
    EXPECT_EQ(first.name, QStringLiteral("mimetype"));
    EXPECT_EQ(first.method, 0);
}

TEST_F(TemplateMergeTest, RefusalsNameTheirCause) {
    const QString legacy = dir_.filePath(QStringLiteral("ancien.dot"));
    QFile f(legacy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xD0\xCF\x11\xE0");
    f.close();
    const QString broken = dir_.filePath(QStringLiteral("casse.docx"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("pas un zip");
    b.close();
    const QString docx = dir_.filePath(QStringLiteral("ok.docx"));
    ASSERT_TRUE(test::makeDocx(docx, kWordBody));

    struct Case {
        QString model;
        QString data;
        int status;
        QString inText;
    };
    const std::vector<Case> cases = {
        {legacy, data_, TemplateMergeEngine::LegacyWordFormat, QStringLiteral("Word 97-2003")},
        {broken, data_, TemplateMergeEngine::TemplateUnreadable, QStringLiteral("casse.docx")},
        {dir_.filePath(QStringLiteral("x.rtf")), data_, TemplateMergeEngine::UnknownFormat,
         QStringLiteral("x.rtf")},
        {docx, dir_.filePath(QStringLiteral("absent.txt")), TemplateMergeEngine::DataUnreadable,
         QStringLiteral("absent.txt")},
    };
    for (const Case& c : cases) {
        TemplateMergeEngine engine(dir_.path());
        EXPECT_EQ(engine.merge(c.model, c.data, 0), c.status) << c.model.toStdString();
        EXPECT_EQ(engine.lastErrorNumber(), c.status);
        EXPECT_TRUE(engine.lastErrorText().contains(c.inText))
            << engine.lastErrorText().toStdString();
        EXPECT_TRUE(engine.outputPath().isEmpty());
    }
}

}  // namespace
}  // namespace qm::output
