#include "payments/report_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace qm::payments {

namespace {

constexpr double kTwipsPerMm = output::kTwipsPerInch / 25.4;

double mm(const QXmlStreamAttributes& a, const char* name, double fallback = 0) {
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toString().replace(u',', u'.').toDouble(&ok);
    return (ok ? v : fallback) * kTwipsPerMm;
}

bool flag(const QXmlStreamAttributes& a, const char* name) {
    const QString v = a.value(QLatin1String(name)).toString().trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes");
}

output::FontStyle fontOf(const QXmlStreamAttributes& a) {
    output::FontStyle f;
    if (a.hasAttribute(QLatin1String("font")))
        f.family = a.value(QLatin1String("font")).toString();
    bool ok = false;
    const double size = a.value(QLatin1String("size")).toString().toDouble(&ok);
    if (ok && size > 0)
        f.pointSize = size;
    f.bold = flag(a, "bold");
    f.italic = flag(a, "italic");
    f.underline = flag(a, "underline");
    return f;
}

Qt::Alignment alignmentOf(const QXmlStreamAttributes& a) {
    const QString v = a.value(QLatin1String("align")).toString().trimmed().toLower();
    Qt::Alignment h = Qt::AlignLeft;
    if (v == QLatin1String("center") || v == QLatin1String("centre"))
        h = Qt::AlignHCenter;
    else if (v == QLatin1String("right"))
        h = Qt::AlignRight;
    return h | Qt::AlignTop;
}

QRectF areaOf(const QXmlStreamAttributes& a) {
    return QRectF(mm(a, "x"), mm(a, "y"), mm(a, "width"), mm(a, "height", 6));
}

void readPage(const QXmlStreamAttributes& a, output::PageSetup& page) {
    const QString size = a.value(QLatin1String("size")).toString().trimmed().toUpper();
    if (size == QLatin1String("A5"))
        page.pageSize = QPageSize::A5;
    else if (size == QLatin1String("LETTER"))
        page.pageSize = QPageSize::Letter;
    else
        page.pageSize = QPageSize::A4;
    page.orientation = a.value(QLatin1String("orientation")).toString().trimmed().toLower() ==
                               QLatin1String("landscape")
                           ? QPageLayout::Landscape
                           : QPageLayout::Portrait;
    page.margins =
        QMarginsF(mm(a, "left", 15), mm(a, "top", 12), mm(a, "right", 15), mm(a, "bottom", 12));
}

}  // namespace

bool ReportDefinition::hasField(const QString& field) const {
    for (const ReportElement& e : elements)
        if (e.kind == ReportElement::Kind::Field && e.name == field)
            return true;
    return false;
}

std::optional<ReportDefinition> loadReport(const QString& path, const QString& name,
                                           QString* error) {
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.exists())
        return fail(QString::fromUtf8("Le fichier des états « %1 » est introuvable.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(
            QString::fromUtf8("Le fichier des états « %1 » ne peut pas être lu.").arg(path));
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("quilmera-reports"))
        return fail(QString::fromUtf8("Le fichier « %1 » n'est pas un fichier des états de "
                                      "Quilmera.")
                        .arg(path));
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("report") ||
            xml.attributes().value(QLatin1String("name")) != name) {
            xml.skipCurrentElement();
            continue;
        }
        ReportDefinition report;
        report.name = name;
        report.folder = QFileInfo(path).absolutePath();
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView tag = xml.name();
            ReportElement e;
            e.font = fontOf(a);
            e.alignment = alignmentOf(a);
            bool keep = true;
            if (tag == QLatin1String("page")) {
                readPage(a, report.page);
                keep = false;
                xml.skipCurrentElement();
            } else if (tag == QLatin1String("field")) {
                e.kind = ReportElement::Kind::Field;
                e.name = a.value(QLatin1String("name")).toString();
                e.rect = areaOf(a);
                xml.skipCurrentElement();
            } else if (tag == QLatin1String("text")) {
                e.kind = ReportElement::Kind::Text;
                e.rect = areaOf(a);
                e.text = xml.readElementText();
            } else if (tag == QLatin1String("line")) {
                e.kind = ReportElement::Kind::Line;
                e.rect =
                    QRectF(QPointF(mm(a, "x1"), mm(a, "y1")), QPointF(mm(a, "x2"), mm(a, "y2")));
                e.penWidth = mm(a, "width", 0.25);
                xml.skipCurrentElement();
            } else if (tag == QLatin1String("box")) {
                e.kind = ReportElement::Kind::Box;
                e.rect = areaOf(a);
                e.penWidth = mm(a, "pen", 0.25);
                xml.skipCurrentElement();
            } else if (tag == QLatin1String("image")) {
                e.kind = ReportElement::Kind::Image;
                e.rect = areaOf(a);
                e.text = a.value(QLatin1String("file")).toString();
                xml.skipCurrentElement();
            } else {
                keep = false;
                xml.skipCurrentElement();
            }
            if (keep)
                report.elements.append(e);
        }
        if (xml.hasError())
            break;
        return report;
    }
    if (xml.hasError())
        return fail(QString::fromUtf8("Le fichier des états « %1 » est illisible : %2")
                        .arg(path, xml.errorString()));
    return fail(
        QString::fromUtf8("L'état « %1 » est absent du fichier des états « %2 ».").arg(name, path));
}

output::Canvas renderReport(const ReportDefinition& report, const QHash<QString, QString>& fields) {
    output::Canvas canvas;
    const QSizeF sheet = report.page.sizeTwips();
    canvas.height = sheet.height() - report.page.margins.top() - report.page.margins.bottom();
    for (const ReportElement& e : report.elements) {
        output::PlacedItem item;
        item.rect = e.rect;
        item.font = e.font;
        item.alignment = e.alignment;
        item.penWidth = e.penWidth;
        switch (e.kind) {
            case ReportElement::Kind::Field:
                item.text = fields.value(e.name);
                if (item.text.isEmpty())
                    continue;
                break;
            case ReportElement::Kind::Text:
                item.text = e.text;
                break;
            case ReportElement::Kind::Line:
                item.kind = output::PlacedItem::Kind::Line;
                break;
            case ReportElement::Kind::Box:
                item.kind = output::PlacedItem::Kind::Box;
                break;
            case ReportElement::Kind::Image:
                item.kind = output::PlacedItem::Kind::Image;
                item.path = QDir(report.folder).filePath(e.text);
                break;
        }
        canvas.items.push_back(item);
    }
    return canvas;
}

}  // namespace qm::payments
