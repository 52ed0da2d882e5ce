#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "member_fixture.h"
#include "members/staff_list.h"

using namespace qm::members;

namespace {

// A small .xls written by python3-xlwt: a title line, then people; the date column holds an
// Excel date, a text that is no date and an empty cell.
QString writeXls(const QString& path) {
    const QString script = QStringLiteral(R"(
import sys, datetime, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Personnel")
dates = xlwt.easyxf(num_format_str="dd/mm/yyyy")
rows = [["NOM", "PRENOM", "SERVICE", "ENTREE", "ETAT", "CONTRAT", "EN TROP"],
        ["MARTIN", "Sophie", "Paie", datetime.date(2015, 3, 2), "Actif", "CDI", "x"],
        ["O'NEIL", "Sean", "Atelier", "bientôt", "Actif", "CDD"],
        ["durand", "luc", "Atelier", None, "Actif", "CDI"]]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if isinstance(v, datetime.date):
            sheet.write(r, c, v, dates)
        elif v is not None:
            sheet.write(r, c, v)
book.save(sys.argv[1])
)");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError());
    return {};
}

void zipText(QuaZip& zip, const QString& name, const QByteArray& text) {
    QuaZipFile file(&zip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
    file.write(text);
    file.close();
}

// The same list as an .xlsx: shared strings, an inline string and a date serial.
void writeXlsx(const QString& path) {
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    zipText(
        zip, "[Content_Types].xml",
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
    zipText(
        zip, "xl/workbook.xml",
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Personnel" sheetId="1" r:id="rId7"/></sheets></workbook>)");
    zipText(
        zip, "xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="worksheet" Target="worksheets/feuille.xml"/></Relationships>)");
    zipText(
        zip, "xl/sharedStrings.xml",
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>NOM</t></si><si><t>MARTIN</t></si><si><r><t>Sop</t></r><r><t>hie</t></r></si></sst>)");
    zipText(
        zip, "xl/worksheets/feuille.xml",
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="D1" t="inlineStr"><is><t>ENTREE</t></is></c></row>
<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>2</v></c><c r="D2"><v>42065</v></c><c r="G2"><v>9</v></c></row>
<row r="4"><c r="A4" t="inlineStr"><is><t>O'NEIL</t></is></c><c r="B4" t="inlineStr"><is><t>Sean</t></is></c><c r="D4" t="inlineStr"><is><t>15/01/2020</t></is></c></row>
</sheetData></worksheet>)");
    zip.close();
}

class StaffLists : public qm::test::MembersDb {};
QM_ON_EVERY_ENGINE(StaffLists);

TEST_P(StaffLists, ReadFromXlsAndXlsxAndComparedWithTheRegister) {
    member("1", {{"OD_nom", "MARTIN"}, {"OD_prenoms", "Sophie"}});
    member("2", {{"OD_nom", "DURAND"}, {"OD_prenoms", "Luc"}});
    QTemporaryDir dir;

    const QString xls = dir.filePath("CE personnel.xls");
    ASSERT_EQ(writeXls(xls), "");
    QString error;
    const auto fromXls = readStaffList(xls, &error);
    ASSERT_TRUE(fromXls) << error;
    ASSERT_EQ(fromXls->rows.size(), 4);
    EXPECT_EQ(fromXls->rows[0].size(), 6);  // the seventh column is dropped
    EXPECT_EQ(fromXls->rows[1],
              (QStringList{"MARTIN", "Sophie", "Paie", "2015/03/02", "Actif", "CDI"}));
    EXPECT_EQ(fromXls->rows[2][3], "bientôt");
    EXPECT_EQ(fromXls->rows[3][3], "");
    // O'Neil is not a member; Durand Luc is, whatever the case of the list.
    const QList<QStringList> missing = staffNotInRegister(conn(), *fromXls);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing[0][0], "O'NEIL");

    const QString xlsx = dir.filePath("personnel.xlsx");
    writeXlsx(xlsx);
    const auto fromXlsx = readStaffList(xlsx, &error);
    ASSERT_TRUE(fromXlsx) << error;
    ASSERT_EQ(fromXlsx->rows.size(), 4);
    EXPECT_EQ(fromXlsx->rows[0][3], "ENTREE");
    EXPECT_EQ(fromXlsx->rows[1], (QStringList{"MARTIN", "Sophie", "", "2015/03/02", "", ""}));
    EXPECT_EQ(fromXlsx->rows[3][3], "2020/01/15");
    EXPECT_EQ(staffNotInRegister(conn(), *fromXlsx).size(), 1);  // the empty row 3 is nobody

    // A file that is no workbook is refused, nothing read.
    QFile text(dir.filePath("faux.xls"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("pas un classeur");
    text.close();
    EXPECT_FALSE(readStaffList(text.fileName(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readStaffList(dir.filePath("absent.xlsx")));
}

}  // namespace
