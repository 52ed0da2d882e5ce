#pragma once

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "output_test_support.h"

// Small word-processor files made and read by the letter tests.
namespace qm::output::test {

inline bool writeZip(const QString& path,
                     const std::vector<std::pair<QString, QByteArray>>& entries) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, data] : entries) {
        QuaZipFile file(&zip);
        const bool stored = name == QLatin1String("mimetype");
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, stored ? 0 : 8))
            return false;
        file.write(data);
        file.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

inline bool makeDocx(const QString& path, const QByteArray& body, bool asTemplate = false) {
    const QByteArray mainType =
        asTemplate
            ? "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"
            : "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"" +
        mainType + "\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    const QByteArray document =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"") + kWordNs +
        "\"><w:body>" + body + "<w:sectPr/></w:body></w:document>";
    return writeZip(path, {{QStringLiteral("[Content_Types].xml"), types},
                           {QStringLiteral("_rels/.rels"), rels},
                           {QStringLiteral("word/document.xml"), document}});
}

struct Paragraph {
    QString text;
    bool newPage = false;  // starts a new page
};

inline QString runTexts(const pugi::xml_node& node, const char* textName) {
    QString text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata && std::string(textName).empty())
            text += QString::fromUtf8(child.value());
        else if (std::string(child.name()) == textName)
            text += QString::fromUtf8(child.text().get());
        else
            text += runTexts(child, textName);
    }
    return text;
}

inline std::vector<Paragraph> docxParagraphs(const QString& path) {
    std::vector<Paragraph> out;
    const QByteArray xml = zipEntry(path, QStringLiteral("word/document.xml"));
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()),
                         pugi::parse_default | pugi::parse_ws_pcdata))
        return out;
    for (pugi::xml_node p : doc.child("w:document").child("w:body").children("w:p")) {
        Paragraph para;
        para.text = runTexts(p, "w:t");
        para.newPage = bool(p.child("w:pPr").child("w:pageBreakBefore")) ||
                       bool(p.find_node([](pugi::xml_node n) {
                           return std::string(n.name()) == "w:br" &&
                                  std::string(n.attribute("w:type").value()) == "page";
                       }));
        out.push_back(para);
    }
    return out;
}

constexpr const char* kOdfNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\"";

inline bool makeOdt(const QString& path, const QByteArray& text, const QByteArray& footer,
                    bool asTemplate = false) {
    const QByteArray mime = asTemplate ? "application/vnd.oasis.opendocument.text-template"
                                       : "application/vnd.oasis.opendocument.text";
    const QByteArray content =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") +
        kOdfNamespaces + "><office:automatic-styles/><office:body><office:text>" + text +
        "</office:text></office:body></office:document-content>";
    const QByteArray styles =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles ") +
        kOdfNamespaces +
        "><office:master-styles><style:master-page style:name=\"Standard\">"
        "<style:footer><text:p>" +
        footer +
        "</text:p></style:footer></style:master-page>"
        "</office:master-styles></office:document-styles>";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" +
        mime +
        "\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    return writeZip(path, {{QStringLiteral("mimetype"), mime},
                           {QStringLiteral("content.xml"), content},
                           {QStringLiteral("styles.xml"), styles},
                           {QStringLiteral("META-INF/manifest.xml"), manifest}});
}

inline std::vector<Paragraph> odtParagraphs(const QString& path) {
    std::vector<Paragraph> out;
    const QByteArray xml = zipEntry(path, QStringLiteral("content.xml"));
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()),
                         pugi::parse_default | pugi::parse_ws_pcdata))
        return out;
    pugi::xml_node text =
        doc.child("office:document-content").child("office:body").child("office:text");
    for (pugi::xml_node p : text.children("text:p")) {
        Paragraph para;
        para.text = runTexts(p, "");
        para.newPage = std::string(p.attribute("text:style-name").value()) == "QmSautDePage";
        out.push_back(para);
    }
    return out;
}

}  // namespace qm::output::test
