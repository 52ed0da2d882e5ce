#include "accounting/files/analytic_plan_tree.h"

#include <QFile>
#include <pugixml.hpp>

namespace qm::accounting {

namespace {

// The names the XML document model gives to nodes that are not elements.
QString nodeName(const pugi::xml_node& node) {
    switch (node.type()) {
        case pugi::node_pcdata:
            return QStringLiteral("#text");
        case pugi::node_cdata:
            return QStringLiteral("#cdata-section");
        case pugi::node_comment:
            return QStringLiteral("#comment");
        default:
            return QString::fromUtf8(node.name());
    }
}

QString allText(const pugi::xml_node& node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata ||
        node.type() == pugi::node_comment || node.type() == pugi::node_pi)
        return QString::fromUtf8(node.value());
    QString text;
    for (pugi::xml_node child : node.children()) text += allText(child);
    return text;
}

void addNode(const pugi::xml_node& node, int level, QList<PlanRow>& rows) {
    const auto children = node.children();
    const auto count = std::distance(children.begin(), children.end());
    if (count == 1) {
        rows.append({nodeName(node), allText(node), true, level});
        return;
    }
    rows.append({nodeName(node), {}, false, level});
    for (pugi::xml_node child : children) addNode(child, level + 1, rows);
}

}  // namespace

QList<PlanRow> analyticPlanRows(const QString& path) {
    QList<PlanRow> rows;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return rows;
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    const unsigned options =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), options))
        return rows;
    const pugi::xml_node root = doc.first_child().next_sibling();
    if (!root)
        return rows;
    addNode(root, 0, rows);
    return rows;
}

}  // namespace qm::accounting
