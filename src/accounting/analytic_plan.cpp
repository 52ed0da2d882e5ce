#include "accounting/analytic_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QXmlStreamReader>

#include "core/services/message_service.h"

namespace qm::accounting {

namespace {

// A node of the plan as the walks see it: an element with its children, or a text, a comment or
// the declaration (childless). Blank texts between elements are not nodes.
struct Node {
    QString name;
    QString text;  // all the text below, trimmed
    QList<Node> children;
};

bool readElement(QXmlStreamReader& xml, Node& node) {
    node.name = xml.name().toString();
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: {
                Node child;
                if (!readElement(xml, child))
                    return false;
                node.text += child.text;
                node.children.append(child);
                break;
            }
            case QXmlStreamReader::Characters:
                if (!xml.isWhitespace()) {
                    Node text;
                    text.name = QStringLiteral("#text");
                    text.text = xml.text().toString();
                    node.text += text.text;
                    node.children.append(text);
                }
                break;
            case QXmlStreamReader::Comment:
                node.children.append(Node{QStringLiteral("#comment"), {}, {}});
                break;
            case QXmlStreamReader::EndElement:
                node.text = node.text.trimmed();
                return true;
            default:
                break;
        }
    }
    return false;
}

// The plan's root, or nothing when the file is missing (told) or cannot be read.
std::optional<Node> loadPlan(const QString& path, core::MessageService* messages) {
    if (!QFileInfo::exists(path)) {
        if (messages)
            messages->timedMsgBox(QStringLiteral("Le fichier analytique XML n'existe pas !!!\n\n") +
                                      QDir::toNativeSeparators(path),
                                  core::MsgKind::Ok, core::MsgAnswer::Ok,
                                  QStringLiteral("Quilmera - Composant non installé"), 30);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    QList<Node> top;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartDocument && !xml.documentVersion().isEmpty()) {
            top.append(Node{QStringLiteral("xml"), {}, {}});
        } else if (t == QXmlStreamReader::Comment || t == QXmlStreamReader::ProcessingInstruction) {
            top.append(Node{QStringLiteral("#other"), {}, {}});
        } else if (t == QXmlStreamReader::StartElement) {
            Node root;
            if (!readElement(xml, root))
                return std::nullopt;
            top.append(root);
        }
    }
    if (xml.hasError() || top.size() < 2)
        return std::nullopt;
    return top[1];
}

enum class LabelForm { None, Arrow, Tab };

void collect(const Node& node, QString& out, bool dropDown, LabelForm withFlag) {
    if (node.name == QStringLiteral("Code") && !node.text.isEmpty()) {
        out += (dropDown ? QStringLiteral(";") : QStringLiteral("|")) + node.text;
    } else if (node.name == QStringLiteral("Libellé") && !node.text.isEmpty()) {
        const LabelForm form = dropDown ? withFlag : LabelForm::Tab;
        if (form == LabelForm::Arrow)
            out += QStringLiteral(" -> ") + node.text;
        else if (form == LabelForm::Tab)
            out += QLatin1Char('\t') + node.text;
    }
    if (node.children.size() == 1)
        return;
    for (const Node& child : node.children) collect(child, out, dropDown, withFlag);
}

QString codes(const QString& path, bool dropDown, LabelForm withFlag,
              core::MessageService* messages) {
    const std::optional<Node> root = loadPlan(path, messages);
    QString out;
    if (root)
        collect(*root, out, dropDown, withFlag);
    return out;
}

struct BudgetWalk {
    QString code;
    QString budget, ceiling;
    bool found = false;
};

bool findBudget(const Node& node, BudgetWalk& w) {
    if (node.name == QStringLiteral("Code")) {
        if (node.text.toUpper() == w.code)
            w.found = true;
    } else if (w.found && node.name == QStringLiteral("Budget")) {
        w.budget = node.text;
    } else if (w.found && node.name == QStringLiteral("Plafond")) {
        w.ceiling = node.text;
    }
    if (w.found && !w.budget.isEmpty() && !w.ceiling.isEmpty())
        return true;
    if (node.children.size() == 1)
        return false;
    for (const Node& child : node.children)
        if (findBudget(child, w))
            return true;
    return false;
}

}  // namespace

QString analyticPlanPath(const QString& folder, const QString& baseName, const QString& year) {
    return QDir(folder).filePath((baseName + QLatin1Char(' ') + year).trimmed() +
                                 QStringLiteral(".xml"));
}

QString PickAnalyticCode(const QString& path, bool dropDown, core::MessageService* messages) {
    return codes(path, dropDown, LabelForm::None, messages);
}

QString PickAnalyticCode2(const QString& path, bool dropDown, core::MessageService* messages) {
    return codes(path, dropDown, LabelForm::Arrow, messages);
}

QString PickAnalyticCode3(const QString& path, core::MessageService* messages) {
    return codes(path, false, LabelForm::Tab, messages);
}

void PickAnalyticBudget(const QString& path, const QString& code, QString* budget, QString* ceiling,
                        core::MessageService* messages) {
    if (budget)
        budget->clear();
    if (ceiling)
        ceiling->clear();
    if (code.isEmpty())
        return;
    const std::optional<Node> root = loadPlan(path, messages);
    if (!root)
        return;
    BudgetWalk w;
    w.code = code.toUpper();
    findBudget(*root, w);
    if (budget)
        *budget = w.budget;
    if (ceiling)
        *ceiling = w.ceiling;
}

}  // namespace qm::accounting
