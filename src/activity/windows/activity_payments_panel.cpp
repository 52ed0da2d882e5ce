#include "activity/windows/activity_payments_panel.h"

#include "core/french_format.h"
#include "rules/payment_modes.h"
#include "rules/states.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

using framework::ProductInfo;

const QString kMoreInfo = QStringLiteral("PLUS_informations");

// The entries of a list text ("a;b;c"), the empty ones included.
void fillFromText(ui::PanelItem& item, const QString& text) {
    item.clearSubItems();
    for (const QString& entry : text.split(QLatin1Char(';'))) item.addEntry(entry);
}

QString infoText(const ProductInfo& info, const framework::Registration& r) {
    const framework::ProductRow& row = info.formula ? r.formula : r.product;
    if (!row.isValid())
        return {};
    const QVariant v = row.value(info.column);
    if (!v.isValid() || v.isNull())
        return {};
    switch (info.format) {
        case ProductInfo::Format::Date:
            return shortDate(row.date(info.column));
        case ProductInfo::Format::Currency: {
            // A ceiling of 0 is no ceiling: nothing shows; a price of 0 is free.
            const core::Money m = row.money(info.column);
            return m.isZero() && !info.showZero ? QString() : currencyText(m);
        }
        case ProductInfo::Format::Percent:
            return core::formatPercent(v.toDouble());
        case ProductInfo::Format::Text:
            break;
    }
    return v.toString();
}

}  // namespace

void wirePaymentsPage(ActivityContext& ctx, framework::SheetController& controller,
                      std::function<void()> after) {
    ui::Panel& payments = controller.paymentsPanel();
    QObject::connect(&payments, &ui::Panel::buttonPressed, &payments,
                     [&controller, after](ui::PanelItem* item) {
                         if (!item || !controller.isEditing())
                             return;
                         if (controller.paymentButton(item->key()) && after)
                             after();
                     });
    QObject::connect(
        &payments, &ui::Panel::listOpening, &payments,
        [&ctx, &controller](ui::PanelItem* item, bool& cancel) {
            if (!controller.isEditing()) {
                cancel = true;
                return;
            }
            const QString key = item->key();
            // The guarantee's fixed lists; an empty first entry clears the item.
            if (key.compare(QStringLiteral("CAUTION_mode"), Qt::CaseInsensitive) == 0)
                fillFromText(*item, QStringLiteral(";CHQ;ESP"));
            else if (key.compare(QStringLiteral("CAUTION_etat"), Qt::CaseInsensitive) == 0)
                fillFromText(*item, QString::fromUtf8(";Restituée;à Encaisser"));
            else if (key.compare(QStringLiteral("ECHEANCE_nombre"), Qt::CaseInsensitive) == 0)
                fillFromText(*item, rules::numberList(ctx.settings.maxInstalments));
            else if (key.compare(QString::fromUtf8("ECHEANCE_periodicite"), Qt::CaseInsensitive) ==
                     0)
                fillFromText(*item, rules::periodicityList());
            else if (key.contains(QStringLiteral("_mode"), Qt::CaseInsensitive))
                fillFromText(*item, rules::paymentModeList(ctx.conn));
        });
    QObject::connect(&payments, &ui::Panel::valueCommitted, &payments, [&controller] {
        if (controller.isEditing())
            controller.paymentsChanged();
    });
}

void addProductInfo(ui::Panel& p, const framework::SheetDescriptor& sheet) {
    namespace T = ui::ItemType;
    // The rows under the member follow the agency, in their order.
    int at = p.positionOf(p.item(QStringLiteral("ACTIVITE_agence")));
    for (const ProductInfo& info : sheet.productInfo)
        if (!info.folded && at > 0)
            p.insert(++at, T::HiddenValue, info.key, info.caption + QLatin1Char('\t'), 2);
    // The folded rows go under their heading after the product, its formula and the seats.
    QString after = sheet.hasFormula ? sheet.formula.column : sheet.product.column;
    if (!sheet.seatRows.isEmpty())
        after = sheet.seatRows.last().key;
    at = p.positionOf(p.item(after));
    ui::PanelItem* heading = nullptr;
    for (const ProductInfo& info : sheet.productInfo) {
        if (!info.folded || at <= 0)
            continue;
        if (!heading) {
            heading = p.insert(++at, T::ClickableHeading, kMoreInfo,
                               QString::fromUtf8(" Plus d'informations..."), 2);
            heading->setExpanded(false);
        }
        p.insert(++at, T::HiddenValue, info.key, info.caption + QLatin1Char('\t'), 3 + info.level)
            ->setExpanded(false);
    }
}

void showProductInfo(ui::Panel& p, const framework::SheetDescriptor& sheet,
                     const framework::Registration& r) {
    const QList<ProductInfo>& infos = sheet.productInfo;
    QStringList texts;
    for (const ProductInfo& info : infos) texts << infoText(info, r);
    for (qsizetype i = 0; i < infos.size(); ++i) {
        ui::PanelItem* item = p.item(infos[i].key);
        if (!item)
            continue;
        if (item->text() != texts[i])
            item->setValue(texts[i]);
        if (!infos[i].hideEmpty)
            continue;
        bool shown = !texts[i].isEmpty();
        if (infos[i].column.isEmpty())
            for (qsizetype j = i + 1; !shown && j < infos.size() && infos[j].level > infos[i].level;
                 ++j)
                shown = !texts[j].isEmpty();
        if (item->isVisible() != shown)
            item->setVisible(shown);
    }
}

}  // namespace qm::activity
