#include "activities/subscriptions/subscription_settings_form.h"

#include <cmath>
#include <vector>

#include "activities/subscriptions/subscription_rules.h"
#include "activity/activity_context.h"
#include "core/money.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/record.h"
#include "rules/expression.h"
#include "rules/product_guard.h"
#include "rules/text_helpers.h"

namespace qm::activities::subscriptions {

namespace {

using namespace ui::ItemType;

const QString kOffers = QStringLiteral("ABONNEMENTS");
const QString kFormulaTable = QStringLiteral("ABONNEMENTS_tarif");
const QString kRanking = QStringLiteral("ABONNEMENT_classement");
const QString kControl = QStringLiteral("ABONNEMENT_controle");
const QString kMinimum = QStringLiteral("au minima");
const QString kMaximum = QStringLiteral("au maxima");
constexpr int kLabelSize = 50;
constexpr int kLargestCount = 255;

// The items of a formula: the panel key's word, the column it is written to.
struct FormulaItem {
    const char* word;
    const char* column;
    bool amount;
};
const FormulaItem kFormulaItems[] = {
    {"adhesion", "ABONNEMENT_adhesion", true},
    {"mini", "ABONNEMENT_minimum", false},
    {"maxi", "ABONNEMENT_maximum", false},
    {"nombre", "ABONNEMENT_nombre", false},
    {"participation", "ABONNEMENT_participation", true},
};

QString slotKey(const char* word, int n) {
    return QString::fromLatin1(word) + QString::number(n);
}

bool isAmountKey(const QString& key) {
    return key.contains(QLatin1String("participation")) || key.contains(QLatin1String("adhesion"));
}

bool isCountKey(const QString& key) {
    return !key.startsWith(QLatin1String("ABONNEMENT")) &&
           (key.contains(QLatin1String("nombre")) || key.contains(QLatin1String("maxi")) ||
            key.contains(QLatin1String("mini")));
}

// A count as typed, rounded to a whole number; 0 when empty.
qint64 countOf(const QString& text) {
    return std::llround(rules::evalMoneyExpression(text.trimmed()).toDouble());
}

QString ordinal(int n) {
    return QString::number(n) + (n == 1 ? QString::fromUtf8("ère") : QString::fromUtf8("ème")) +
           QStringLiteral(" Formule");
}

activity::ProductSettingsSetup offerSetup() {
    return {kOffers,
            subscriptionSheet().code,
            QString::fromUtf8("Paramétrage des Abonnements"),
            QStringLiteral("ABONNEMENT_etablissement"),
            QStringLiteral("Centre culturel"),
            QStringLiteral("ABONNEMENT_date_debut"),
            QStringLiteral("ABONNEMENT_date_fin")};
}

}  // namespace

SubscriptionSettingsForm::SubscriptionSettingsForm(data::Connection& conn, core::Services services)
    : ProductSettingsForm(conn, services, offerSetup()) {}

void SubscriptionSettingsForm::buildPanel(ui::Panel& p) {
    auto add = [&p](int type, const QString& key, const QString& caption, int level = 0) {
        ui::PanelItem* item = p.add(type, key, caption + QLatin1Char('\t'), level);
        if (key.contains(QLatin1String("date")))
            item->setDropDown(ui::DropDown::Date);
        return item;
    };
    auto group = [&p](const char* caption) {
        p.add(Group, QString(), QString::fromUtf8(caption))->setExpanded(true);
    };
    add(TextDropDown, setup().nameColumn, QStringLiteral("Centre culturel :"));
    add(TextDropDown, setup().startColumn, QString::fromUtf8("Date début :"));
    add(TextDropDown, setup().endColumn, QStringLiteral("Date fin :"));
    p.add(Separator);
    group(" Comptabilité");
    add(TextDropDown, QStringLiteral("ABONNEMENT_produit_compte"), QStringLiteral("Compte :"), 1);
    add(Text, QStringLiteral("ABONNEMENT_produit_intitule"), QString::fromUtf8("Intitulé :"), 1);
    add(TextDropDown, QStringLiteral("ABONNEMENT_analytique"), QStringLiteral("Code analytique :"),
        1);
    p.add(TitleLine, QStringLiteral("organisme"),
          QStringLiteral("Comptabilité auxiliaire sans détail des Comptes Clients"), 1)
        ->setExpanded(true);
    add(TextDropDown, QStringLiteral("ABONNEMENT_organisme_compte"), QStringLiteral("Compte :"), 2);
    add(Text, QStringLiteral("ABONNEMENT_organisme_intitule"), QString::fromUtf8("Intitulé :"), 2);
    p.add(Separator);
    group(" Formules");
    add(Text, kRanking, QString::fromUtf8("Libellé du classement :"), 1);
    add(DropDownList, kControl, QString::fromUtf8("Mode de contrôle :"), 1);
    add(Text, QStringLiteral("ABONNEMENT_vba"), QStringLiteral("Fonction VBA :"), 1);
    for (int n = 1; n <= kFormulas; ++n) {
        ui::PanelItem* label =
            add(Text, slotKey("libelle", n), ordinal(n) + QStringLiteral(" :"), 1);
        label->setTooltip(ordinal(n));
        if (n == 1)
            label->setDescription(QString::fromUtf8("Libellé de l'abonnement"));
        add(Number, slotKey("adhesion", n), QString::fromUtf8("Coût Adhésion :"), 2)
            ->setTooltip(n < kFormulas ? QString::fromUtf8("Coût de la carte avec 1 abonnement")
                                       : QString());
        add(Number, slotKey("mini", n), QStringLiteral("de :"), 2);
        add(Number, slotKey("maxi", n), QString::fromUtf8("à :"), 2);
        add(Number, slotKey("nombre", n), QString(), 2);
        add(Number, slotKey("participation", n), QStringLiteral("Participation :"), 2);
    }
}

std::optional<core::CheckFailure> SubscriptionSettingsForm::check(
    const QHash<QString, QString>& panel) {
    if (auto failure = activity::checkProductPeriod(
            panel, setup(), QString::fromUtf8("La salle de cinéma est obligatoire"), true))
        return failure;
    // The formula table holds 50 characters of label and counts from 0 to 255: a formula that
    // would not fit is refused rather than cut.
    for (int n = 1; n <= kFormulas; ++n) {
        const QString label = panel.value(slotKey("libelle", n)).trimmed();
        if (label.isEmpty())
            continue;
        if (label.size() > kLabelSize)
            return core::CheckFailure{
                QString::fromUtf8("Le libellé de la %1 ne peut dépasser %2 caractères !")
                    .arg(ordinal(n).toLower())
                    .arg(kLabelSize),
                slotKey("libelle", n)};
        for (const FormulaItem& f : kFormulaItems) {
            if (f.amount)
                continue;
            const qint64 count = countOf(panel.value(slotKey(f.word, n)));
            if (count < 0 || count > kLargestCount)
                return core::CheckFailure{
                    QString::fromUtf8("Le nombre doit être compris entre 0 et %1 !")
                        .arg(kLargestCount),
                    slotKey(f.word, n)};
        }
    }
    return std::nullopt;
}

bool SubscriptionSettingsForm::fillList(ui::PanelItem& item) {
    if (item.key() != kControl)
        return false;
    for (const QString& entry : {QString(), kMinimum, kMaximum}) item.addEntry(entry);
    return true;
}

QString SubscriptionSettingsForm::entered(const QString& key, const QString& text) const {
    if (isAmountKey(key))
        return rules::formatExpressionAmount(text.trimmed());
    if (isCountKey(key))
        return rules::formatExpressionNumber(text.trimmed());
    return ProductSettingsForm::entered(key, text);
}

QString SubscriptionSettingsForm::shown(const QString& key, const QVariant& value) const {
    if (key == kControl) {
        const int mode = value.toInt();
        return mode == 1 ? kMinimum : mode == 2 ? kMaximum : QString();
    }
    return ProductSettingsForm::shown(key, value);
}

QVariant SubscriptionSettingsForm::stored(const QString& key, const QString& text) const {
    if (key == kControl)
        return text == kMinimum ? 1 : text == kMaximum ? 2 : 0;
    return ProductSettingsForm::stored(key, text);
}

void SubscriptionSettingsForm::itemChanged(ui::PanelItem& item) {
    const QString key = item.key();
    if (key.startsWith(QLatin1String("libelle")))
        item.setExpanded(!item.text().isEmpty());
    else if (key == kRanking || key == kControl)
        showCounts();
}

// The control mode shows once the starred shows have a label; each formula's count of them
// shows, captioned with that label, once a mode is chosen too.
void SubscriptionSettingsForm::showCounts() {
    ui::Panel& p = panel();
    const QString ranking = p.text(kRanking).trimmed();
    p.require(kControl).setVisible(!ranking.isEmpty());
    const bool counted = !ranking.isEmpty() && !p.text(kControl).isEmpty();
    for (int n = 1; n <= kFormulas; ++n) {
        ui::PanelItem& count = p.require(slotKey("nombre", n));
        count.setVisible(counted);
        if (counted)
            count.setCaption(ranking + QStringLiteral(" :\t"));
    }
}

void SubscriptionSettingsForm::loadAlongside(qint64 enr) {
    formulaRows_.fill(0);
    ui::Panel& p = panel();
    if (enr == 0)
        return;
    // Each row in the slot of its number; a row numbered out of 1 to 5 takes the first free one.
    std::vector<data::Record> rows;
    const data::TableDef& table = *data::Catalogue::instance().table(kFormulaTable);
    data::Query q = connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE ABONNEMENT_id = ? ORDER BY ABONNEMENT_ligne, Enr")
            .arg(connection().dialect().tableRef(kFormulaTable, data::Db::Gestion)),
        {enr});
    while (q.next()) rows.push_back(data::Record::fromQuery(table, q));
    auto place = [&](const data::Record& row, int n) {
        formulaRows_[size_t(n - 1)] = row.enr();
        p.setValue(slotKey("libelle", n), row.value(QStringLiteral("ABONNEMENT_libelle")));
        for (const FormulaItem& f : kFormulaItems) {
            const QVariant v = row.value(QString::fromLatin1(f.column));
            QString text;
            if (f.amount) {
                const core::Money m = v.value<core::Money>();
                text = m.isZero() ? QString() : activity::currencyText(m);
            } else if (v.toLongLong() != 0) {
                text = QString::number(v.toLongLong());
            }
            p.setValue(slotKey(f.word, n), text);
        }
    };
    QList<const data::Record*> unplaced;
    for (const data::Record& row : rows) {
        const int n = row.value(QStringLiteral("ABONNEMENT_ligne")).toInt();
        if (n >= 1 && n <= kFormulas && formulaRows_[size_t(n - 1)] == 0)
            place(row, n);
        else
            unplaced.append(&row);
    }
    for (const data::Record* row : unplaced)
        for (int n = 1; n <= kFormulas; ++n)
            if (formulaRows_[size_t(n - 1)] == 0) {
                place(*row, n);
                break;
            }
}

std::optional<QString> SubscriptionSettingsForm::saveAlongside(qint64 enr) {
    data::Connection& conn = connection();
    const data::TableDef& table = *data::Catalogue::instance().table(kFormulaTable);
    const QString tableRef = conn.dialect().tableRef(kFormulaTable, data::Db::Gestion);
    // The rows the offer holds now: a duplicate's new offer holds none, and keeps none of the
    // rows of the offer it was copied from.
    QList<qint64> held;
    data::Query q = conn.query(
        QStringLiteral("SELECT Enr FROM %1 WHERE ABONNEMENT_id = ?").arg(tableRef), {enr});
    while (q.next()) held.append(q.value(0).toLongLong());

    ui::Panel& p = panel();
    for (int n = 1; n <= kFormulas; ++n) {
        const qint64 rowEnr = formulaRows_[size_t(n - 1)];
        const QString label = p.text(slotKey("libelle", n)).trimmed();
        if (label.isEmpty())
            continue;
        std::optional<data::Record> row;
        if (held.contains(rowEnr))
            row = data::Record::load(conn, table, rowEnr);
        if (!row)
            row.emplace(table);
        held.removeAll(rowEnr);
        row->setValue(QStringLiteral("ABONNEMENT_id"), enr);
        row->setValue(QStringLiteral("ABONNEMENT_ligne"), n);
        row->setValue(QStringLiteral("ABONNEMENT_libelle"), label);
        for (const FormulaItem& f : kFormulaItems) {
            const QString text = p.text(slotKey(f.word, n));
            row->setValue(QString::fromLatin1(f.column),
                          f.amount ? QVariant::fromValue(rules::parseAmountMoney(text))
                                   : QVariant(countOf(text)));
        }
        row->save(conn);
    }
    // A formula no longer labelled goes, unless registrations still point to its row.
    for (const qint64 rowEnr : held) {
        const int users =
            rules::productReferenceCount(conn, QStringLiteral("ABONNEMENTS_tarif"), rowEnr);
        if (users > 0)
            return rules::productInUseMessage(users);
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE Enr = ?").arg(tableRef), {rowEnr});
    }
    return std::nullopt;
}

void SubscriptionSettingsForm::deleteAlongside(qint64 enr) {
    connection().exec(QStringLiteral("DELETE FROM %1 WHERE ABONNEMENT_id = ?")
                          .arg(connection().dialect().tableRef(kFormulaTable, data::Db::Gestion)),
                      {enr});
}

}  // namespace qm::activities::subscriptions
