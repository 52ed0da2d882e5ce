#include "accounting_reports/report_readers.h"

#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QProcess>
#include <QRegularExpression>
#include <pugixml.hpp>

#include "output/document_layout.h"
#include "output/document_render.h"

namespace qm::accounting::reports::test {

namespace {

QString plain(QString text) {
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0xFB01), QStringLiteral("fi"));  // ligatures as pdftotext reads them
    text.replace(QChar(0xFB02), QStringLiteral("fl"));
    return text;
}

}  // namespace

QStringList pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    QStringList pages = plain(QString::fromUtf8(p.readAllStandardOutput())).split(QChar('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

std::vector<core::Money> amountsOf(const QString& line) {
    static const QRegularExpression amount(QStringLiteral("(\\d{1,3}(?: \\d{3})*,\\d{2})"));
    std::vector<core::Money> out;
    for (auto it = amount.globalMatch(line); it.hasNext();)
        out.push_back(core::Money::parse(it.next().captured(1)));
    return out;
}

std::vector<QStringList> workbookRows(const QString& path) {
    QuaZip zip(path);
    std::vector<QStringList> rows;
    if (!zip.open(QuaZip::mdUnzip))
        return rows;
    auto entry = [&](const char* name) {
        QByteArray data;
        if (zip.setCurrentFile(QString::fromLatin1(name))) {
            QuaZipFile f(&zip);
            if (f.open(QIODevice::ReadOnly))
                data = f.readAll();
        }
        return data;
    };
    QStringList shared;
    pugi::xml_document sst;
    const QByteArray sstXml = entry("xl/sharedStrings.xml");
    if (sst.load_buffer(sstXml.constData(), size_t(sstXml.size())))
        for (pugi::xml_node si : sst.child("sst").children("si"))
            shared << QString::fromUtf8(si.child("t").text().get());
    pugi::xml_document sheet;
    const QByteArray xml = entry("xl/worksheets/sheet1.xml");
    if (!sheet.load_buffer(xml.constData(), size_t(xml.size())))
        return rows;
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        QStringList cells;
        for (pugi::xml_node c : row.children("c")) {
            const QString ref = QString::fromUtf8(c.attribute("r").value());
            const int column = ref.at(0).unicode() - 'A';
            while (cells.size() < column) cells << QString();
            const QString t = QString::fromUtf8(c.attribute("t").value());
            if (t == QLatin1String("s"))
                cells << shared.value(QString::fromUtf8(c.child("v").text().get()).toInt());
            else if (t == QLatin1String("inlineStr"))
                cells << QString::fromUtf8(c.child("is").child("t").text().get());
            else
                cells << QString::fromUtf8(c.child("v").text().get());
        }
        rows.push_back(cells);
    }
    return rows;
}

QStringList printedPages(const std::shared_ptr<const output::Document>& document,
                         const QString& path) {
    output::DocumentLayout layout(document);
    QString error;
    EXPECT_TRUE(output::writePdf(layout, path, &error)) << error.toStdString();
    return pdfPages(path);
}

}  // namespace qm::accounting::reports::test
