#include "rules/states.h"

#include <QStringList>

#include "core/text.h"

namespace qm::rules {

namespace {

const QStringList& accordLabels() {
    static const QStringList labels = {QStringLiteral("En cours"), QStringLiteral("Accepté"),
                                       QStringLiteral("Refusé"), QStringLiteral("Reporté")};
    return labels;
}

const QStringList& orderLabels() {
    static const QStringList labels = {QStringLiteral("En cours"), QStringLiteral("Envoyé"),
                                       QStringLiteral("Livré"), QStringLiteral("Utilisé"),
                                       QStringLiteral("Epargné")};
    return labels;
}

QString labelOf(const QStringList& labels, const QString& code) {
    // A code is read as its leading number; only a whole one that names a label counts.
    const double n = core::leadingNumber(code);
    for (qsizetype i = 1; i < labels.size(); ++i) {
        if (n == double(i)) {
            return labels.at(i);
        }
    }
    return labels.first();
}

QString codeOf(const QStringList& labels, const QString& label) {
    const qsizetype n = labels.indexOf(label);
    return QString::number(n > 0 ? n : 0);
}

}  // namespace

QString accordStateText(const QString& code) {
    return labelOf(accordLabels(), code);
}
QString accordStateCode(const QString& label) {
    return codeOf(accordLabels(), label);
}
QString orderStateText(const QString& code) {
    return labelOf(orderLabels(), code);
}
QString orderStateCode(const QString& label) {
    return codeOf(orderLabels(), label);
}

QString stateList(bool orderStates) {
    return (orderStates ? orderLabels() : accordLabels()).join(u';');
}

QString periodicityList() {
    return QStringLiteral(";Tous les mois;Tous les deux mois;Tous les trois mois");
}

QString civilityList() {
    return QStringLiteral(";Monsieur;Madame;Mademoiselle");
}

QString numberList(int highestInstalment) {
    const int highest = highestInstalment > 0 ? highestInstalment : 12;
    QString list;
    for (int n = 1; n <= highest; ++n) {
        list += u';' + QString::number(n);
    }
    return list;
}

QString titleText(const QVariant& code) {
    switch (code.isNull() ? 0 : code.toInt()) {
        case 1:
            return QStringLiteral("Monsieur");
        case 2:
            return QStringLiteral("Madame");
        case 3:
            return QStringLiteral("Mademoiselle");
        default:
            return {};
    }
}

}  // namespace qm::rules
