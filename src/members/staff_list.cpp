#include "members/staff_list.h"

#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <pugixml.hpp>

#include "core/dates.h"
#include "data/connection.h"

namespace qm::members {

namespace {

constexpr int kColumns = 6;
constexpr int kDateColumn = 3;

// Excel's day 1 is 1 January 1900, and it counts a 29 February 1900 that never was.
QDate fromSerial(double serial) {
    if (serial < 1 || serial > 2958465)
        return {};
    return QDate(1899, 12, 30).addDays(qint64(serial));
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

// The date column: serials and typed dates become dates.
QString dateCell(const QString& text, std::optional<double> serial) {
    if (serial) {
        const QDate d = fromSerial(*serial);
        return d.isValid() ? dateText(d) : text;
    }
    const QDate d = core::readDate(text);
    return d.isValid() ? dateText(d) : text;
}

std::optional<StaffList> readXls(const QString& path, QString* error) {
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    auto fail = [&](const QString& why) -> std::optional<StaffList> {
        if (handle)
            freexl_close(handle);
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (freexl_open(name.constData(), &handle) != FREEXL_OK)
        return fail(QStringLiteral("Le fichier n'est pas un classeur Excel 97 lisible."));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return fail(QStringLiteral("La première feuille du classeur ne peut être lue."));
    StaffList list;
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < kColumns; ++c) {
            QString text;
            std::optional<double> serial;
            FreeXL_CellValue v;
            if (c < columns && freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                    case FREEXL_CELL_INT:
                        text = QString::number(v.value.int_value);
                        serial = v.value.int_value;
                        break;
                    case FREEXL_CELL_DOUBLE:
                        text = QString::number(v.value.double_value);
                        serial = v.value.double_value;
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        text = QString::fromUtf8(v.value.text_value);
                        break;
                    default:
                        break;
                }
            }
            if (c == kDateColumn && r > 0)
                text = v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME
                           ? dateCell(text.left(10), std::nullopt)
                           : dateCell(text, serial);
            cells << text;
        }
        list.rows << cells;
    }
    freexl_close(handle);
    return list;
}

QByteArray zipEntry(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "C12" → 2 (columns from 0).
int columnOf(const char* reference) {
    int column = 0;
    for (const char* p = reference; *p >= 'A' && *p <= 'Z'; ++p)
        column = column * 26 + (*p - 'A' + 1);
    return column - 1;
}

// The text of a shared or inline string item: its runs joined.
QString itemText(const pugi::xml_node& item) {
    QString text;
    for (const pugi::xpath_node& t : item.select_nodes(".//*[local-name()='t']"))
        text += QString::fromUtf8(t.node().child_value());
    return text;
}

std::optional<StaffList> readXlsx(const QString& path, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<StaffList> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("Le fichier n'est pas un classeur Excel lisible."));
    // The first sheet of the workbook, through its relationship.
    pugi::xml_document workbook, rels, strings, sheet;
    const QByteArray wb = zipEntry(zip, QStringLiteral("xl/workbook.xml"));
    const QByteArray rl = zipEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook.load_buffer(wb.constData(), size_t(wb.size())) ||
        !rels.load_buffer(rl.constData(), size_t(rl.size())))
        return fail(QStringLiteral("Le classeur ne décrit pas ses feuilles."));
    const pugi::xpath_node first = workbook.select_node("//*[local-name()='sheet']");
    QString target;
    if (first) {
        const char* id = nullptr;
        for (pugi::xml_attribute a : first.node().attributes())
            if (QByteArray(a.name()).endsWith(":id"))
                id = a.value();
        for (pugi::xpath_node r : rels.select_nodes("//*[local-name()='Relationship']"))
            if (id && QByteArray(r.node().attribute("Id").value()) == id)
                target = QString::fromUtf8(r.node().attribute("Target").value());
    }
    if (target.isEmpty())
        return fail(QStringLiteral("Le classeur n'a pas de feuille."));
    target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
    QStringList shared;
    const QByteArray ss = zipEntry(zip, QStringLiteral("xl/sharedStrings.xml"));
    if (!ss.isEmpty() && strings.load_buffer(ss.constData(), size_t(ss.size())))
        for (pugi::xpath_node si : strings.select_nodes("//*[local-name()='si']"))
            shared << itemText(si.node());
    const QByteArray sh = zipEntry(zip, target);
    if (!sheet.load_buffer(sh.constData(), size_t(sh.size())))
        return fail(QStringLiteral("La première feuille du classeur ne peut être lue."));
    StaffList list;
    for (pugi::xpath_node rowNode :
         sheet.select_nodes("//*[local-name()='sheetData']/*[local-name()='row']")) {
        const int r = rowNode.node().attribute("r").as_int() - 1;
        if (r < 0 || r > 1000000)
            continue;
        while (list.rows.size() <= r) list.rows << QStringList(kColumns);
        QStringList& cells = list.rows[r];
        int next = 0;
        for (pugi::xml_node c : rowNode.node().children()) {
            if (QByteArray(c.name()).split(':').last() != "c")
                continue;
            const char* ref = c.attribute("r").value();
            const int column = *ref ? columnOf(ref) : next;
            next = column + 1;
            if (column < 0 || column >= kColumns)
                continue;
            const QByteArray type = c.attribute("t").value();
            const QString raw =
                QString::fromUtf8(c.select_node("*[local-name()='v']").node().child_value());
            QString text;
            std::optional<double> serial;
            if (type == "s") {
                text = shared.value(raw.toInt());
            } else if (type == "inlineStr") {
                text = itemText(c.select_node("*[local-name()='is']").node());
            } else if (type == "str" || type == "b" || type == "e") {
                text = raw;
            } else {
                text = raw;
                bool ok = false;
                const double d = raw.toDouble(&ok);
                if (ok)
                    serial = d;
            }
            cells[column] = column == kDateColumn && r > 0 ? dateCell(text, serial) : text;
        }
    }
    return list;
}

}  // namespace

const QStringList& StaffList::header() {
    static const QStringList h = {QStringLiteral("Nom"),     QStringLiteral("Prénoms"),
                                  QStringLiteral("Service"), QStringLiteral("Date entrée"),
                                  QStringLiteral("Etat"),    QStringLiteral("Type de contrat")};
    return h;
}

std::optional<StaffList> readStaffList(const QString& path, QString* error) {
    if (QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
        return readXlsx(path, error);
    return readXls(path, error);
}

QList<QStringList> staffNotInRegister(data::Connection& conn, const StaffList& staff) {
    auto key = [](const QString& name, const QString& first) {
        return name.trimmed().toLower() + QChar(0x1F) + first.trimmed().toLower();
    };
    QSet<QString> members;
    data::Query q = conn.query(QStringLiteral("SELECT OD_nom, OD_prenoms FROM OD"));
    while (q.next())
        members.insert(key(q.text(QStringLiteral("OD_nom")), q.text(QStringLiteral("OD_prenoms"))));
    QList<QStringList> missing;
    for (int r = 1; r < staff.rows.size(); ++r) {
        const QStringList& row = staff.rows[r];
        if (row.join(QString()).trimmed().isEmpty())
            continue;
        if (!members.contains(key(row.value(0), row.value(1))))
            missing << row;
    }
    return missing;
}

}  // namespace qm::members
