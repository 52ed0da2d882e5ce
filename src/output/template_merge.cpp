#include "output/template_merge.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "output/merge_data.h"

namespace qm::output {

namespace {

const char* const kWordMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kOdfOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char* const kOdfText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const char* const kOdfStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const char* const kOdfFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const char* const kOdfTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const char* const kPageBreakStyle = "QmSautDePage";

struct ZipEntry {
    QString name;
    QByteArray data;
    QDateTime time;
};

bool readZip(const QString& path, std::vector<ZipEntry>& entries) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return false;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        entries.push_back({info.name, file.readAll(), info.dateTime});
        file.close();
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == UNZ_OK && !entries.empty();
}

// The "mimetype" entry of an OpenDocument goes first and uncompressed, as readers expect.
bool writeZip(const QString& path, std::vector<ZipEntry> entries) {
    std::stable_partition(entries.begin(), entries.end(),
                          [](const ZipEntry& e) { return e.name == QLatin1String("mimetype"); });
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry& e : entries) {
        QuaZipNewInfo info(e.name);
        info.dateTime = e.time.isValid() ? e.time : QDateTime::currentDateTime();
        const bool stored = e.name == QLatin1String("mimetype");
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED,
                       stored ? 0 : Z_DEFAULT_COMPRESSION))
            return false;
        if (file.write(e.data) != e.data.size())
            return false;
        file.close();
        if (file.getZipError() != ZIP_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

ZipEntry* findEntry(std::vector<ZipEntry>& entries, const QString& name) {
    for (ZipEntry& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

bool parseXml(pugi::xml_document& doc, const QByteArray& data) {
    return doc.load_buffer(data.constData(), size_t(data.size()),
                           pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration,
                           pugi::encoding_utf8);
}

QByteArray saveXml(const pugi::xml_document& doc) {
    std::ostringstream out;
    // The part keeps its own declaration (Word writes standalone="yes").
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The prefix (with its colon) that the document binds to a namespace, or the usual one.
std::string prefixOf(const pugi::xml_node& root, const char* uri, const char* usual) {
    for (const pugi::xml_attribute& a : root.attributes()) {
        const std::string name = a.name();
        if (name.rfind("xmlns:", 0) == 0 && std::string(a.value()) == uri)
            return name.substr(6) + ":";
    }
    return std::string(usual) + ":";
}

// Values of one record by field name; names match exactly, then without case and blanks.
class Record {
public:
    Record(const QStringList& fields, const QStringList& values) {
        for (int i = 0; i < fields.size(); ++i) {
            const QString value = i < values.size() ? values[i] : QString();
            exact_.insert(fields[i], value);
            loose_.insert(fields[i].trimmed().toLower(), value);
        }
    }
    std::optional<QString> value(const QString& name) const {
        if (auto it = exact_.find(name); it != exact_.end())
            return *it;
        if (auto it = loose_.find(name.trimmed().toLower()); it != loose_.end())
            return *it;
        return std::nullopt;
    }

private:
    QHash<QString, QString> exact_;
    QHash<QString, QString> loose_;
};

// Words of a field instruction; quoted words keep their blanks.
QStringList instructionWords(const QString& instruction) {
    QStringList words;
    QString current;
    bool quoted = false;
    bool inWord = false;
    for (QChar ch : instruction) {
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted && ch.isSpace()) {
            if (inWord)
                words << current;
            current.clear();
            inWord = false;
            continue;
        }
        current += ch;
        inWord = true;
    }
    if (inWord)
        words << current;
    return words;
}

// The text a MERGEFIELD instruction gives for the record; nullopt for another kind of field or
// a name the data file does not hold (the field is then left as it is).
std::optional<QString> mergeFieldText(const QString& instruction, const Record& record) {
    const QStringList words = instructionWords(instruction);
    if (words.size() < 2 || words[0].compare(QLatin1String("MERGEFIELD"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::optional<QString> found = record.value(words[1]);
    if (!found)
        return std::nullopt;
    QString value = *found;
    QString before;
    QString after;
    for (int i = 2; i + 1 < words.size(); ++i) {
        const QString& sw = words[i];
        const QString& arg = words[i + 1];
        if (sw == QLatin1String("\\b")) {
            before = arg;
            ++i;
        } else if (sw == QLatin1String("\\f")) {
            after = arg;
            ++i;
        } else if (sw == QLatin1String("\\*")) {
            const QString format = arg.toLower();
            if (format == QLatin1String("upper"))
                value = value.toUpper();
            else if (format == QLatin1String("lower"))
                value = value.toLower();
            else if (format == QLatin1String("firstcap") && !value.isEmpty())
                value[0] = value[0].toUpper();
            else if (format == QLatin1String("caps")) {
                bool start = true;
                for (QChar& ch : value) {
                    if (start && ch.isLetter())
                        ch = ch.toUpper();
                    start = !ch.isLetter();
                }
            }
            ++i;
        }
    }
    if (value.isEmpty())
        return value;
    return before + value + after;
}

void collectByName(pugi::xml_node node, const std::string& name, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (name == child.name())
            out.push_back(child);
        else
            collectByName(child, name, out);
    }
}

void collectLocalName(pugi::xml_node node, const char* local, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const char* name = child.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            out.push_back(child);
        collectLocalName(child, local, out);
    }
}

// --- Word ---------------------------------------------------------------------------------------

class WordMerge {
public:
    explicit WordMerge(const pugi::xml_node& root) : w_(prefixOf(root, kWordMain, "w")) {}

    std::string n(const char* local) const { return w_ + local; }

    // Replaces every MERGEFIELD under `node` by a run holding the record's value.
    void mergeFields(pugi::xml_node node, const Record& record) const {
        mergeSimpleFields(node, record);
        mergeComplexFields(node, record);
    }

    void addPageBreakBefore(pugi::xml_node body, pugi::xml_node first,
                            pugi::xml_node before) const {
        if (first && n("p") == first.name()) {
            pugi::xml_node pPr = first.child(n("pPr").c_str());
            if (!pPr)
                pPr = first.prepend_child(n("pPr").c_str());
            if (!pPr.child(n("pageBreakBefore").c_str())) {
                // pageBreakBefore comes right after the style, as the schema orders them.
                pugi::xml_node after = pPr.child(n("keepLines").c_str());
                if (!after)
                    after = pPr.child(n("keepNext").c_str());
                if (!after)
                    after = pPr.child(n("pStyle").c_str());
                if (after)
                    pPr.insert_child_after(n("pageBreakBefore").c_str(), after);
                else
                    pPr.prepend_child(n("pageBreakBefore").c_str());
            }
            return;
        }
        pugi::xml_node p = before ? body.insert_child_before(n("p").c_str(), before)
                                  : body.append_child(n("p").c_str());
        pugi::xml_node br = p.append_child(n("r").c_str()).append_child(n("br").c_str());
        br.append_attribute(n("type").c_str()) = "page";
    }

    pugi::xml_node textRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node styleFrom,
                           const QString& text) const {
        pugi::xml_node run = parent.insert_child_before(n("r").c_str(), before);
        if (styleFrom) {
            pugi::xml_node rPr = styleFrom.child(n("rPr").c_str());
            if (rPr)
                run.append_copy(rPr);
        }
        pugi::xml_node t = run.append_child(n("t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.text().set(text.toUtf8().constData());
        return run;
    }

private:
    void mergeSimpleFields(pugi::xml_node node, const Record& record) const {
        std::vector<pugi::xml_node> fields;
        collectByName(node, n("fldSimple"), fields);
        for (pugi::xml_node field : fields) {
            const auto value = mergeFieldText(
                QString::fromUtf8(field.attribute(n("instr").c_str()).value()), record);
            if (!value)
                continue;
            textRun(field.parent(), field, field.child(n("r").c_str()), *value);
            field.parent().remove_child(field);
        }
    }

    struct ComplexField {
        pugi::xml_node begin;
        std::vector<pugi::xml_node> runs;
        QString instruction;
        bool inResult = false;
        pugi::xml_node resultRun;
    };

    QString fldCharType(pugi::xml_node run) const {
        pugi::xml_node c = run.child(n("fldChar").c_str());
        return c ? QString::fromUtf8(c.attribute(n("fldCharType").c_str()).value()) : QString();
    }

    // Fields made of runs: begin, instruction runs, separate, result runs, end. Only the
    // outermost fields are merged; a MERGEFIELD nested in another field keeps its place.
    void mergeComplexFields(pugi::xml_node node, const Record& record) const {
        std::vector<pugi::xml_node> runs;
        collectByName(node, n("r"), runs);
        std::vector<ComplexField> fields;
        ComplexField current;
        int depth = 0;
        for (pugi::xml_node run : runs) {
            const QString type = fldCharType(run);
            if (type == QLatin1String("begin")) {
                if (depth == 0)
                    current = ComplexField{run, {}, {}, false, {}};
                ++depth;
                current.runs.push_back(run);
                continue;
            }
            if (depth == 0)
                continue;
            current.runs.push_back(run);
            if (depth == 1) {
                if (!current.inResult) {
                    for (pugi::xml_node t = run.child(n("instrText").c_str()); t;
                         t = t.next_sibling(n("instrText").c_str()))
                        current.instruction += QString::fromUtf8(t.text().get());
                }
                if (type == QLatin1String("separate"))
                    current.inResult = true;
                else if (current.inResult && !current.resultRun && run.child(n("t").c_str()))
                    current.resultRun = run;
            }
            if (type == QLatin1String("end") && --depth == 0)
                fields.push_back(current);
        }
        for (const ComplexField& field : fields) {
            const auto value = mergeFieldText(field.instruction, record);
            if (!value)
                continue;
            textRun(field.begin.parent(), field.begin,
                    field.resultRun ? field.resultRun : field.begin, *value);
            for (pugi::xml_node run : field.runs) run.parent().remove_child(run);
        }
    }

    std::string w_;
};

bool mergeWordBody(pugi::xml_document& doc, const MergeData& data, QString* error) {
    pugi::xml_node root = doc.document_element();
    WordMerge word(root);
    pugi::xml_node body = root.child(word.n("body").c_str());
    if (!body) {
        *error = QStringLiteral("Le modèle ne contient pas de corps de document.");
        return false;
    }
    pugi::xml_node sectPr = body.child(word.n("sectPr").c_str());
    pugi::xml_document proto;
    pugi::xml_node protoRoot = proto.append_child("proto");
    std::vector<pugi::xml_node> content;
    for (pugi::xml_node child = body.first_child(); child; child = child.next_sibling())
        if (child != sectPr)
            content.push_back(child);
    for (pugi::xml_node c : content) {
        protoRoot.append_copy(c);
        body.remove_child(c);
    }

    for (size_t r = 0; r < data.records.size(); ++r) {
        const Record record(data.fields, data.records[r]);
        std::vector<pugi::xml_node> copies;
        for (pugi::xml_node c = protoRoot.first_child(); c; c = c.next_sibling())
            copies.push_back(sectPr ? body.insert_copy_before(c, sectPr) : body.append_copy(c));
        if (r > 0) {
            // Bookmarks keep their names in the first copy only: Word wants them unique.
            for (pugi::xml_node copy : copies) {
                std::vector<pugi::xml_node> marks;
                collectByName(copy, word.n("bookmarkStart"), marks);
                collectByName(copy, word.n("bookmarkEnd"), marks);
                for (pugi::xml_node m : marks) m.parent().remove_child(m);
            }
            word.addPageBreakBefore(body, copies.empty() ? pugi::xml_node() : copies.front(),
                                    copies.empty() ? sectPr : copies.front());
        }
        for (pugi::xml_node copy : copies) word.mergeFields(copy, record);
    }

    // Drawings are numbered across the document; the copies repeat their numbers.
    std::vector<pugi::xml_node> drawings;
    collectLocalName(body, "docPr", drawings);
    unsigned id = 1;
    for (pugi::xml_node d : drawings) d.attribute("id").set_value(id++);
    return true;
}

// --- OpenDocument -------------------------------------------------------------------------------

class OdfMerge {
public:
    explicit OdfMerge(const pugi::xml_node& root)
        : office_(prefixOf(root, kOdfOffice, "office")),
          text_(prefixOf(root, kOdfText, "text")),
          style_(prefixOf(root, kOdfStyle, "style")),
          fo_(prefixOf(root, kOdfFo, "fo")),
          table_(prefixOf(root, kOdfTable, "table")) {}

    std::string office(const char* l) const { return office_ + l; }
    std::string text(const char* l) const { return text_ + l; }
    std::string style(const char* l) const { return style_ + l; }
    std::string fo(const char* l) const { return fo_ + l; }

    // Declarations that stay once at the top or bottom of the text.
    bool isDeclaration(const pugi::xml_node& node) const {
        static const char* const textDecls[] = {"variable-decls",
                                                "sequence-decls",
                                                "user-field-decls",
                                                "dde-connection-decls",
                                                "alphabetical-index-auto-mark-file",
                                                "tracked-changes"};
        static const char* const tableDecls[] = {
            "calculation-settings", "content-validations", "label-ranges",  "named-expressions",
            "database-ranges",      "data-pilot-tables",   "consolidation", "dde-links"};
        const std::string name = node.name();
        for (const char* d : textDecls)
            if (name == text_ + d)
                return true;
        for (const char* d : tableDecls)
            if (name == table_ + d)
                return true;
        return name == office_ + "forms";
    }

    void mergeFields(pugi::xml_node node, const Record& record) const {
        std::vector<pugi::xml_node> fields;
        collectByName(node, text_ + "database-display", fields);
        collectByName(node, text_ + "user-field-get", fields);
        std::vector<pugi::xml_node> steps;
        collectByName(node, text_ + "database-next", steps);
        collectByName(node, text_ + "database-row-select", steps);
        for (pugi::xml_node step : steps) step.parent().remove_child(step);
        for (pugi::xml_node field : fields) {
            const bool display = text_ + "database-display" == field.name();
            const char* attr = display ? "column-name" : "name";
            const QString name = QString::fromUtf8(field.attribute((text_ + attr).c_str()).value());
            const auto value = record.value(name);
            if (!value)
                continue;
            pugi::xml_node parent = field.parent();
            parent.insert_child_before(pugi::node_pcdata, field)
                .set_value(value->toUtf8().constData());
            parent.remove_child(field);
        }
    }

    void addPageBreakStyle(pugi::xml_node root) const {
        pugi::xml_node styles = root.child(office("automatic-styles").c_str());
        if (!styles) {
            pugi::xml_node body = root.child(office("body").c_str());
            styles = body ? root.insert_child_before(office("automatic-styles").c_str(), body)
                          : root.append_child(office("automatic-styles").c_str());
        }
        pugi::xml_node s = styles.append_child(style("style").c_str());
        s.append_attribute(style("name").c_str()) = kPageBreakStyle;
        s.append_attribute(style("family").c_str()) = "paragraph";
        pugi::xml_node p = s.append_child(style("paragraph-properties").c_str());
        p.append_attribute(fo("break-before").c_str()) = "page";
        p.append_attribute(fo("margin-top").c_str()) = "0cm";
        p.append_attribute(fo("margin-bottom").c_str()) = "0cm";
        p.append_attribute(fo("line-height").c_str()) = "0.01cm";
        s.append_child(style("text-properties").c_str()).append_attribute(fo("font-size").c_str()) =
            "1pt";
    }

    pugi::xml_node pageBreak(pugi::xml_node parent, pugi::xml_node before) const {
        pugi::xml_node p = before ? parent.insert_child_before(text("p").c_str(), before)
                                  : parent.append_child(text("p").c_str());
        p.append_attribute(text("style-name").c_str()) = kPageBreakStyle;
        return p;
    }

private:
    std::string office_, text_, style_, fo_, table_;
};

bool mergeOdfBody(pugi::xml_document& doc, const MergeData& data, QString* error) {
    pugi::xml_node root = doc.document_element();
    OdfMerge odf(root);
    pugi::xml_node text = root.child(odf.office("body").c_str()).child(odf.office("text").c_str());
    if (!text) {
        *error = QStringLiteral("Le modèle ne contient pas de texte.");
        return false;
    }
    std::vector<pugi::xml_node> content;
    pugi::xml_node anchor;  // the first declaration after the content, if any
    for (pugi::xml_node child = text.first_child(); child; child = child.next_sibling()) {
        if (odf.isDeclaration(child)) {
            if (!content.empty() && !anchor)
                anchor = child;
            continue;
        }
        content.push_back(child);
        anchor = pugi::xml_node();
    }
    pugi::xml_document proto;
    pugi::xml_node protoRoot = proto.append_child("proto");
    for (pugi::xml_node c : content) {
        protoRoot.append_copy(c);
        text.remove_child(c);
    }
    odf.addPageBreakStyle(root);
    for (size_t r = 0; r < data.records.size(); ++r) {
        const Record record(data.fields, data.records[r]);
        if (r > 0)
            odf.pageBreak(text, anchor);
        for (pugi::xml_node c = protoRoot.first_child(); c; c = c.next_sibling()) {
            pugi::xml_node copy = anchor ? text.insert_copy_before(c, anchor) : text.append_copy(c);
            odf.mergeFields(copy, record);
        }
    }
    return true;
}

QString uniquePath(const QDir& folder, const QString& base, const QString& suffix) {
    QString path = folder.filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    return path;
}

}  // namespace

TemplateMergeEngine::TemplateMergeEngine(QString outputFolder)
    : outputFolder_(std::move(outputFolder)) {}

int TemplateMergeEngine::initialise(int) {
    errorNumber_ = 0;
    errorText_.clear();
    return 0;
}

int TemplateMergeEngine::fail(int number, const QString& text) {
    errorNumber_ = number;
    errorText_ = text;
    outputPath_.clear();
    return number;
}

int TemplateMergeEngine::merge(const QString& templatePath, const QString& dataFile, int) {
    outputPath_.clear();
    errorNumber_ = 0;
    errorText_.clear();
    const QFileInfo info(templatePath);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("dot") || suffix == QLatin1String("doc"))
        return fail(LegacyWordFormat,
                    QStringLiteral("Le modèle « %1 » est au format Word 97-2003, que le "
                                   "publipostage ne sait pas lire. Enregistrez-le au format "
                                   "Word (.dotx ou .docx) ou OpenDocument (.odt).")
                        .arg(info.fileName()));
    const bool word = suffix == QLatin1String("docx") || suffix == QLatin1String("dotx") ||
                      suffix == QLatin1String("docm") || suffix == QLatin1String("dotm");
    const bool odf = suffix == QLatin1String("odt") || suffix == QLatin1String("ott");
    if (!word && !odf)
        return fail(UnknownFormat, QStringLiteral("Le modèle « %1 » n'est ni un document Word "
                                                  "(.docx, .dotx) ni un texte OpenDocument (.odt).")
                                       .arg(info.fileName()));

    MergeData data;
    QString error;
    if (!readMergeDataFile(dataFile, data, &error))
        return fail(DataUnreadable, error);
    if (data.records.empty())
        return fail(NoRecord,
                    QStringLiteral("Le fichier de données ne contient aucun enregistrement."));

    std::vector<ZipEntry> entries;
    if (!readZip(templatePath, entries))
        return fail(TemplateUnreadable,
                    QStringLiteral("Le modèle « %1 » ne peut pas être ouvert.").arg(templatePath));

    const QString mainPart =
        word ? QStringLiteral("word/document.xml") : QStringLiteral("content.xml");
    ZipEntry* main = findEntry(entries, mainPart);
    pugi::xml_document doc;
    if (!main || !parseXml(doc, main->data))
        return fail(InvalidDocument,
                    QStringLiteral("Le modèle « %1 » est endommagé : %2 illisible.")
                        .arg(info.fileName(), mainPart));
    if (!(word ? mergeWordBody(doc, data, &error) : mergeOdfBody(doc, data, &error)))
        return fail(InvalidDocument, error);
    main->data = saveXml(doc);

    // Headers and footers appear once: they take the first record's values.
    const Record first(data.fields, data.records.front());
    QString outputSuffix;
    for (ZipEntry& e : entries) {
        const bool wordPart = word && e.name.startsWith(QLatin1String("word/")) &&
                              (e.name.contains(QLatin1String("/header")) ||
                               e.name.contains(QLatin1String("/footer"))) &&
                              e.name.endsWith(QLatin1String(".xml"));
        const bool odfStyles = odf && e.name == QLatin1String("styles.xml");
        if (wordPart || odfStyles) {
            pugi::xml_document part;
            if (!parseXml(part, e.data))
                continue;
            if (wordPart)
                WordMerge(part.document_element()).mergeFields(part.document_element(), first);
            else
                OdfMerge(part.document_element()).mergeFields(part.document_element(), first);
            e.data = saveXml(part);
        }
        if (word && e.name == QLatin1String("word/settings.xml")) {
            // The template's own data source would be asked for again when the result opens.
            pugi::xml_document settings;
            if (parseXml(settings, e.data)) {
                pugi::xml_node root = settings.document_element();
                WordMerge names(root);
                if (pugi::xml_node mm = root.child(names.n("mailMerge").c_str())) {
                    root.remove_child(mm);
                    e.data = saveXml(settings);
                }
            }
        }
    }
    if (word) {
        const bool macros = suffix == QLatin1String("docm") || suffix == QLatin1String("dotm");
        outputSuffix = macros ? QStringLiteral(".docm") : QStringLiteral(".docx");
        if (ZipEntry* types = findEntry(entries, QStringLiteral("[Content_Types].xml"))) {
            types->data.replace("wordprocessingml.template.main+xml",
                                "wordprocessingml.document.main+xml");
            types->data.replace("ms-word.template.macroEnabledTemplate.main+xml",
                                "ms-word.document.macroEnabled.main+xml");
        }
    } else {
        outputSuffix = QStringLiteral(".odt");
        const QByteArray templateType = "application/vnd.oasis.opendocument.text-template";
        const QByteArray textType = "application/vnd.oasis.opendocument.text";
        if (ZipEntry* mime = findEntry(entries, QStringLiteral("mimetype")))
            mime->data.replace(templateType, textType);
        if (ZipEntry* manifest = findEntry(entries, QStringLiteral("META-INF/manifest.xml")))
            manifest->data.replace(templateType, textType);
    }

    const QDir folder(outputFolder_.isEmpty() ? QDir::tempPath() : outputFolder_);
    const QString output = uniquePath(
        folder, info.completeBaseName() + QStringLiteral(" - Publipostage"), outputSuffix);
    if (!writeZip(output, std::move(entries))) {
        QFile::remove(output);
        return fail(OutputUnwritable,
                    QStringLiteral("Le document fusionné ne peut pas être écrit : %1").arg(output));
    }
    outputPath_ = output;
    return 0;
}

}  // namespace qm::output
