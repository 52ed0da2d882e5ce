#include "activity/framework/registration.h"

#include "rules/states.h"

namespace qm::activity::framework {

QString ProductRow::text(const QString& column) const {
    const QVariant v = values.value(column);
    if (v.isNull() || !v.isValid())
        return {};
    if (v.canConvert<core::Money>() && v.metaType() == QMetaType::fromType<core::Money>())
        return v.value<core::Money>().toString();
    return v.toString();
}

core::Money ProductRow::money(const QString& column) const {
    const QVariant v = values.value(column);
    if (v.metaType() == QMetaType::fromType<core::Money>())
        return v.value<core::Money>();
    return {};
}

QDate ProductRow::date(const QString& column) const {
    return values.value(column).toDate();
}

int ProductRow::integer(const QString& column) const {
    return values.value(column).toInt();
}

QString Participant::typeLabel() const {
    if (type == u"O")
        return QString::fromUtf8("Adhérent");
    if (type == u"C")
        return QStringLiteral("Conjoint");
    if (type == u"E")
        return QStringLiteral("Enfant");
    if (type == u"I")
        return QString::fromUtf8("Invité");
    if (type == u"A")
        return QStringLiteral("Accompagnateur");
    return {};
}

int Registration::tickedOptions(bool markedOnly) const {
    int n = 0;
    for (const OptionRow& o : options)
        if (o.ticked && (o.mark || !markedOnly))
            ++n;
    return n;
}

const Participant* Registration::firstTicked() const {
    for (const Participant& p : participants)
        if (p.ticked)
            return &p;
    return nullptr;
}

int Registration::adults() const {
    int n = 0;
    for (const Participant& p : participants)
        if (p.ticked && p.isAdult())
            ++n;
    return n;
}

int Registration::children() const {
    int n = 0;
    for (const Participant& p : participants)
        if (p.ticked && p.isChild())
            ++n;
    return n;
}

QString Registration::participantsCaption() const {
    auto part = [](int n, const char* word) {
        return QStringLiteral("%1 %2%3")
            .arg(n)
            .arg(QString::fromUtf8(word))
            .arg(n > 1 ? QStringLiteral("s") : QString());
    };
    QStringList parts;
    if (adults() > 0)
        parts << part(adults(), "adulte");
    if (children() > 0)
        parts << part(children(), "enfant");
    return parts.isEmpty() ? QStringLiteral("Aucun participant")
                           : parts.join(QStringLiteral(" et "));
}

QString stateLabel(int state) {
    return rules::accordStateText(QString::number(state));
}

}  // namespace qm::activity::framework
