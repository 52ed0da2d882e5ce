#include "app/options_sheet.h"

#include <QFileInfo>
#include <QLocale>

#include "app/app_settings.h"
#include "app/ini_user_settings.h"
#include "app/menus.h"
#include "app/secret_store.h"
#include "core/services/message_service.h"
#include "core/services/user_settings.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/field_io.h"
#include "data/password_hash.h"
#include "data/record.h"
#include "data/schema_tests.h"
#include "data/service_password.h"
#include "rules/activity_registry/activity_registry.h"
#include "ui/model/dates/sheet_date_items.h"

namespace qm::app {

namespace {

namespace T = ui::ItemType;

const QString kPwd = QStringLiteral("PWD");
const QString kPwd2 = QStringLiteral("PWD2");
const QString kWithoutAccounting = QStringLiteral("QMR_sans_compta");
const QString kMailPassword = QStringLiteral("GMAIL_PASSWORD");

QString tableOf(OptionStore store) {
    return store == OptionStore::Row ? QStringLiteral("LICENCE") : QStringLiteral("OPTIONS");
}

QString userSection(OptionStore store) {
    switch (store) {
        case OptionStore::Ergonomics:
            return kErgonomieSection;
        case OptionStore::Categories:
            return kFicheSection;
        case OptionStore::Modules:
            return kActivitesSection;
        default:
            return {};
    }
}

// The first row of a one-row table, or none.
std::optional<data::Record> firstRow(data::Connection& conn, const QString& table) {
    const data::TableDef* def = data::Catalogue::instance().table(table);
    const data::Dialect& d = conn.dialect();
    data::Query q = conn.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2 LIMIT 1")
                                   .arg(d.ident(def->name), d.ident(QStringLiteral("Enr"))));
    if (!q.next())
        return std::nullopt;
    return data::Record::fromQuery(*def, q);
}

bool isZeroText(const QString& text) {
    bool ok = false;
    const double v = QLocale(QLocale::French, QLocale::France).toDouble(text.trimmed(), &ok);
    return text.trimmed().isEmpty() || (ok && v == 0.0);
}

bool isTick(const ui::PanelItem* item) {
    return ui::isTickType(item->itemType());
}

}  // namespace

OptionsSheet::OptionsSheet(Context context, Dialogs dialogs)
    : ctx_(std::move(context)), dialogs_(std::move(dialogs)) {
    build();
    connectPanel();
}

OptionsSheet::~OptionsSheet() = default;

QString OptionsSheet::keptPasswordMark() {
    return QString(8, QChar(0x2022));
}

void OptionsSheet::build() {
    panel_.setRedraw(false);
    for (const OptionDef& d : optionCatalogue()) {
        ui::PanelItem* item = panel_.add(d.type, d.key, d.caption, d.level);
        defs_.insert(item, &d);
        item->setTooltip(d.tooltip);
        item->setDescription(d.description);
        item->setVisible(!(d.flags & kHidden));
        item->setEnabled(!(d.flags & kDisabled));
        if (d.type == T::MaskedText)
            item->setMask(QStringLiteral("*"));
        if (d.flags & kDate)
            item->setDropDown(ui::DropDown::Date);
        if (d.type == T::DropDownList)
            item->setDropDown(ui::DropDown::List);
    }
    panel_.setRedraw(true);
}

void OptionsSheet::connectPanel() {
    QObject::connect(&panel_, &ui::Panel::clicked, &panel_,
                     [this](ui::PanelItem* item) { onClicked(item); });
    QObject::connect(&panel_, &ui::Panel::buttonPressed, &panel_,
                     [this](ui::PanelItem* item) { onButton(item); });
    QObject::connect(&panel_, &ui::Panel::valueChanged, &panel_,
                     [this](ui::PanelItem* item, ui::Origin o) { onValueChanged(item, o); });
    QObject::connect(&panel_, &ui::Panel::listOpening, &panel_,
                     [this](ui::PanelItem* item, bool& cancel) { onListOpening(item, cancel); });
    QObject::connect(&panel_, &ui::Panel::editStarting, &panel_,
                     [this](ui::PanelItem* item, ui::EditStart& e) { onEditStarting(item, e); });
    QObject::connect(&panel_, &ui::Panel::editEnded, &panel_,
                     [this](ui::PanelItem* item) { onEditEnded(item); });
}

void OptionsSheet::load() {
    ++loading_;
    panel_.setRedraw(false);
    for (ui::PanelItem* item : panel_.items()) {
        const OptionDef* d = defs_.value(item);
        if (!d || (item->key().isEmpty() && d->store != OptionStore::Categories))
            continue;
        item->setChecked(false);
        item->setValue(d->defaultValue);
    }

    // Captions that follow the renamed labels.
    const AppSettings& s = ctx_.settings;
    const struct {
        const char* key;
        const char* label;
    } labels[] = {{"OD_interim", "OD_interim2"},
                  {"OD_agence", "OD_agence2"},
                  {"OD_secteur", "OD_secteur2"},
                  {"OD_service", "OD_service2"},
                  {"OD_type_contrat", "OD_type_contrat2"},
                  {"OD_etage", "OD_etage2"},
                  {"OD_categorie", "OD_categorie2"},
                  {"REVENU_imposable", "REVENU_imposable2"},
                  {"REVENU_impot_justifie", "REVENU_justifie2"}};
    for (const auto& l : labels)
        if (ui::PanelItem* item = panel_.item(QString::fromUtf8(l.key)))
            item->setCaption(QLatin1Char(' ') + s.caption(QString::fromUtf8(l.label)));
    if (ui::PanelItem* agency = panel_.item(QStringLiteral("COMPTA_dossier_inclus_code_agence")))
        agency->setCaption(QStringLiteral("Le dossier comptable inclus le code ") +
                           s.caption(QStringLiteral("OD_agence2")));

    loadRow(OptionStore::Options);
    loadRow(OptionStore::Row);
    loadUserStores();

    // The display choice: "Aucun" when none of the three is set.
    if (ui::PanelItem* none = panel_.item(QStringLiteral("OD_quotientfamilial"))) {
        ui::PanelItem* parent = none->parentItem();
        bool any = false;
        ui::PanelItem* blank = nullptr;
        for (ui::PanelItem* child : parent ? parent->children() : QList<ui::PanelItem*>()) {
            if (!ui::isOptionButtonType(child->itemType()))
                continue;
            if (child->key().isEmpty())
                blank = child;
            else
                any = any || child->isChecked();
        }
        if (blank && !any)
            blank->setChecked(true);
    }

    if (ui::PanelItem* cash = panel_.item(QStringLiteral("COMPTA_encaissement_decaissement")))
        cash->setEnabled(!panel_.isChecked(QStringLiteral("COMPTA_type_ecriture")));

    for (const char* logo : {"LOGO_portrait", "LOGO_paysage", "LOGO_decompte"})
        refreshPreview(QString::fromUtf8(logo));

    // A ticked box shows its sub-items; headings and values always show theirs.
    for (ui::PanelItem* item : panel_.items()) {
        if (item->level() == 0)
            continue;
        if (ui::isTickType(item->itemType()))
            item->setExpanded(item->isChecked());
        else
            item->setExpanded(true);
    }
    expandGroups(false);
    panel_.setRedraw(true);
    --loading_;
}

void OptionsSheet::loadRow(OptionStore store) {
    const QString table = tableOf(store);
    std::optional<data::Record> row = firstRow(ctx_.conn, table);
    if (store == OptionStore::Row) {
        storedPwd_.clear();
        storedWithoutAccounting_ = false;
    }
    if (!row)
        return;
    for (ui::PanelItem* item : panel_.items()) {
        const OptionDef* d = defs_.value(item);
        if (!d || d->store != store || !row->hasField(d->key))
            continue;
        const QVariant v = row->value(d->key);
        if (d->key == kPwd) {
            storedPwd_ = v.toString();
            const QString shown = storedPwd_.isEmpty() ? QString() : keptPasswordMark();
            item->setValue(shown);
            if (ui::PanelItem* confirm = panel_.item(kPwd2))
                confirm->setValue(shown);
            continue;
        }
        if (isTick(item)) {
            if (v.isNull())
                continue;
            const bool on = v.toBool();
            item->setChecked((d->flags & kInverted) ? !on : on);
            continue;
        }
        if (v.isNull())
            continue;
        const QString text = data::valueText(v);
        if ((d->flags & kBlankZero) && isZeroText(text))
            item->setValue(QString());
        else
            item->setValue(text);
    }
    if (store == OptionStore::Row)
        storedWithoutAccounting_ = panel_.isChecked(kWithoutAccounting);
}

void OptionsSheet::loadUserStores() {
    const bool billetteries = ctx_.billetteriesEnabled;
    const bool multi = ctx_.settings.cashBasis();
    const bool refundStays = !data::tableExists(ctx_.conn, QStringLiteral("CULTURES")) &&
                             data::tableExists(ctx_.conn, QStringLiteral("SF"));
    for (ui::PanelItem* item : panel_.items()) {
        const OptionDef* d = defs_.value(item);
        if (!d)
            continue;
        const QString section = userSection(d->store);
        if (section.isEmpty())
            continue;
        if (d->store == OptionStore::Modules) {
            const rules::ModuleListing* module = rules::findModuleListing(d->key);
            if (module && module->module.needsTicketingGroups && !billetteries) {
                item->setVisible(false);
                continue;
            }
            if (d->key == QStringLiteral("Multi-activités") && !multi) {
                item->setVisible(false);
                continue;
            }
            if (d->key == QStringLiteral("Rembt Séjours famille"))
                item->setVisible(refundStays);
            if (ctx_.accountingOnly)
                continue;
        }
        const QString stored = ctx_.user.value(section, d->valueName);
        if (isTick(item)) {
            item->setChecked(isSwitchOn(stored));
        } else if (!stored.isEmpty()) {
            if ((d->flags & kBlankZero) && storedNumber(stored) == 0)
                item->setValue(QString());
            else
                item->setValue(stored);
        }
    }
}

void OptionsSheet::expandGroups(bool expanded) {
    for (ui::PanelItem* item : panel_.items())
        if (item->itemType() == T::Group)
            item->setExpanded(expanded);
}

void OptionsSheet::onClicked(ui::PanelItem* item) {
    if (loading_ > 0 || !item)
        return;
    if (ui::isTickType(item->itemType()))
        item->setExpanded(item->isChecked());
    const QString key = item->key();
    if (key.compare(kWithoutAccounting, Qt::CaseInsensitive) == 0) {
        toggleWithoutAccounting(item);
    } else if (key.contains(QLatin1String("Color"), Qt::CaseInsensitive)) {
        if (dialogs_.pickColour)
            if (std::optional<QString> colour = dialogs_.pickColour(item->text()))
                item->setValue(*colour, ui::Origin::User);
    } else if (key.compare(QLatin1String("MEDIA_codebarres"), Qt::CaseInsensitive) == 0) {
        item->setExpanded(true);
        if (!dialogs_.pickFont)
            return;
        const QString name = panel_.text(QStringLiteral("MEDIA_codebarres_fontname"));
        const int size =
            int(storedNumber(panel_.text(QStringLiteral("MEDIA_codebarres_fontsize"))));
        if (auto font = dialogs_.pickFont(name, size); font && !font->first.isEmpty()) {
            panel_.setValue(QStringLiteral("MEDIA_codebarres_fontname"), font->first,
                            ui::Origin::User);
            panel_.setValue(QStringLiteral("MEDIA_codebarres_fontsize"),
                            QString::number(font->second), ui::Origin::User);
        }
    } else if (key.compare(QLatin1String("COMPTA_type_ecriture"), Qt::CaseInsensitive) == 0) {
        if (ui::PanelItem* cash = panel_.item(QStringLiteral("COMPTA_encaissement_decaissement")))
            cash->setEnabled(!item->isChecked());
    }
}

// The switch of the automatic postings is guarded by the installation's service password: it
// takes the opposite of the stored setting only once the password is accepted.
void OptionsSheet::toggleWithoutAccounting(ui::PanelItem* item) {
    ++loading_;
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{loading_};
    item->setChecked(storedWithoutAccounting_);
    if (data::verifyServicePassword(ctx_.installationFile, QString()) ==
        data::ServicePasswordCheck::NotConfigured) {
        ctx_.messages.timedMsgBox(data::servicePasswordMissingMessage(), core::MsgKind::Ok,
                                  core::MsgAnswer::Ok, QStringLiteral("Mot de passe"), 30);
        return;
    }
    while (dialogs_.askServicePassword) {
        const std::optional<QString> typed = dialogs_.askServicePassword();
        if (!typed)
            return;
        if (data::verifyServicePassword(ctx_.installationFile, *typed) ==
            data::ServicePasswordCheck::Accepted) {
            item->setChecked(!storedWithoutAccounting_);
            return;
        }
        ctx_.messages.timedMsgBox(QStringLiteral("Nom d'utilisateur ou mot de passe incorrect !"),
                                  core::MsgKind::Ok, core::MsgAnswer::Ok,
                                  QStringLiteral("Mot de passe"), 30);
    }
}

void OptionsSheet::onButton(ui::PanelItem* item) {
    const OptionDef* d = defs_.value(item);
    if (!d)
        return;
    QString chosen;
    if (!d->buttonValue.isEmpty()) {
        chosen = d->buttonValue;
    } else if (d->flags & kFolder) {
        if (!dialogs_.pickFolder)
            return;
        QString what = d->caption;
        what.remove(QLatin1Char(':'));
        chosen = dialogs_.pickFolder(QStringLiteral("Sélectionner le Répertoire ") + what.trimmed(),
                                     item->text());
    } else if (d->flags & kProgram) {
        if (!dialogs_.pickFile)
            return;
        chosen = dialogs_.pickFile(QStringLiteral("Sélectionner le Programme PARTNER"),
                                   QStringLiteral("Programme (*)"), item->text());
    } else if (d->flags & kImageFile) {
        if (!dialogs_.pickFile)
            return;
        chosen = dialogs_.pickFile(QStringLiteral("Rechercher une image"),
                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp);;Tous (*)"),
                                   QFileInfo(ctx_.conn.target().gestionPath()).absolutePath());
    }
    if (!chosen.isEmpty())
        item->setValue(chosen, ui::Origin::User);
}

void OptionsSheet::onValueChanged(ui::PanelItem* item, ui::Origin origin) {
    Q_UNUSED(origin);
    if (loading_ > 0)
        return;
    if (item->key().compare(QLatin1String("OD_interim2"), Qt::CaseInsensitive) == 0)
        if (ui::PanelItem* interim = panel_.item(QStringLiteral("OD_interim")))
            interim->setCaption(QLatin1Char(' ') + item->text() + QLatin1Char('s'));
}

void OptionsSheet::onListOpening(ui::PanelItem* item, bool& cancel) {
    Q_UNUSED(cancel);
    const QString key = item->key();
    QStringList entries;
    if (key == QLatin1String("OD_matricule2")) {
        entries = {QStringLiteral("Matricule"), QStringLiteral("Réf. Adhérent")};
    } else if (key == QLatin1String("OD_interim2")) {
        entries = {QStringLiteral("Intérimaire"), QStringLiteral("Prestataire")};
    } else if (key == QStringLiteral("INSCRIPTIONS_aperçu")) {
        entries = {QStringLiteral("de la Journée"), QStringLiteral("de la Semaine"),
                   QStringLiteral("du Mois"), QStringLiteral("Toutes")};
    } else if (key == QLatin1String("VINDRAXON_temporisation")) {
        const QLocale fr(QLocale::French, QLocale::France);
        for (int half = 4; half <= 60; ++half) entries << fr.toString(half / 2.0);
    } else if (key == QLatin1String("LC_CopyPrinter")) {
        entries << QString();
        if (dialogs_.printers)
            entries << dialogs_.printers();
    } else if (key.contains(QLatin1String("_colonne_format"), Qt::CaseInsensitive)) {
        entries = {QString(), QStringLiteral("#,##0.00"), QStringLiteral("##0.00%"),
                   QStringLiteral("#,##0")};
    } else {
        return;
    }
    item->clearSubItems();
    for (const QString& e : entries) item->addEntry(e);
}

void OptionsSheet::onEditStarting(ui::PanelItem* item, ui::EditStart& edit) {
    const QString key = item->key();
    if (key.startsWith(QLatin1String("MEDIA_codebarres_font"), Qt::CaseInsensitive))
        edit.cancel = true;
}

void OptionsSheet::onEditEnded(ui::PanelItem* item) {
    if (item->itemType() != T::MaskedText) {
        const QString trimmed = item->text().trimmed();
        if (trimmed != item->text())
            item->setValue(trimmed, ui::Origin::User);
    }
    if (item->key().startsWith(QLatin1String("LOGO_"), Qt::CaseInsensitive))
        refreshPreview(item->key());
}

void OptionsSheet::refreshPreview(const QString& logoKey) {
    ui::PanelItem* preview = panel_.item(logoKey + QStringLiteral("_apercu"));
    if (!preview)
        return;
    const QString path = panel_.text(logoKey).trimmed();
    preview->setImage(!path.isEmpty() && QFileInfo(path).isFile() ? path : QString());
}

QString OptionsSheet::passwordToStore(const QString& shown, const QString& stored) const {
    if (shown.isEmpty())
        return {};
    if (shown == keptPasswordMark()) {
        // Kept; an older clear password is replaced by its hash.
        if (stored.isEmpty() || data::isPasswordHash(stored))
            return stored;
        return data::hashPassword(stored);
    }
    return data::hashPassword(shown);
}

bool OptionsSheet::save() {
    if (panel_.isChecked(QStringLiteral("OD_revenus")) && panel_.text(kPwd) != panel_.text(kPwd2)) {
        ctx_.messages.timedMsgBox(QStringLiteral("Les mots de passe ne sont pas identiques !"),
                                  core::MsgKind::Ok, core::MsgAnswer::Ok,
                                  QStringLiteral("Vérification"), 30);
        if (ui::PanelItem* pwd = panel_.item(kPwd)) {
            pwd->setSelected(true);
            panel_.setFocus();
        }
        return false;
    }

    saveUserStores();

    try {
        data::Transaction tx = ctx_.conn.transaction();
        saveRows();
        tx.commit();
    } catch (const data::DbError& e) {
        ctx_.messages.timedMsgBox(
            QStringLiteral("Attention !\nLa validation n'a pas été effectuée\n\n") + e.message(),
            core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Erreur"), 30);
        return false;
    }

    // The SMTP password goes to this workstation's secret store only.
    const QString secret = panel_.text(kMailPassword);
    if (!secret.isEmpty() && ctx_.secrets) {
        QString why;
        if (!ctx_.secrets->write(kMailPasswordKey, secret, &why))
            ctx_.messages.timedMsgBox(
                QStringLiteral("Le mot de passe de la messagerie n'a pas pu être enregistré sur "
                               "ce poste : ") +
                    why,
                core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Options"), 30);
        else
            panel_.setValue(kMailPassword, QString());
    }

    ctx_.settings = loadSettings(ctx_.conn);
    return true;
}

void OptionsSheet::saveUserStores() {
    for (ui::PanelItem* item : panel_.items()) {
        const OptionDef* d = defs_.value(item);
        if (!d)
            continue;
        const QString section = userSection(d->store);
        if (section.isEmpty())
            continue;
        if (d->store == OptionStore::Modules && ctx_.accountingOnly)
            continue;
        QString value = item->text();
        if (isTick(item)) {
            // A module box hidden by the rules (not by design) was never loaded: it is written
            // off.
            const bool offered = item->isVisible() || (d->flags & kHidden);
            value = item->isChecked() && offered ? QStringLiteral("-1") : QStringLiteral("0");
        }
        ctx_.user.setValue(section, d->valueName, value);
    }
    // The date arrows follow the new choice at once.
    if (panel_.exists(QStringLiteral("ERGONOMIE_calendrier2")))
        ui::setSheetDatesTypedOnly(panel_.isChecked(QStringLiteral("ERGONOMIE_calendrier2")));
}

void OptionsSheet::saveRows() {
    for (OptionStore store : {OptionStore::Row, OptionStore::Options}) {
        const QString table = tableOf(store);
        const data::TableDef* def = data::Catalogue::instance().table(table);
        std::optional<data::Record> row = firstRow(ctx_.conn, table);
        if (!row)
            row.emplace(*def);
        const QStringList live = ctx_.conn.liveColumns(table);
        const auto isLive = [&live](const QString& column) {
            return live.contains(column, Qt::CaseInsensitive);
        };
        for (ui::PanelItem* item : panel_.items()) {
            const OptionDef* d = defs_.value(item);
            if (!d || d->store != store || !row->hasField(d->key) || !isLive(d->key))
                continue;
            if (d->key == kPwd) {
                const QString value = passwordToStore(item->text(), storedPwd_);
                row->setValue(kPwd, value.isEmpty() ? QVariant() : QVariant(value));
            } else if (isTick(item)) {
                const bool on = (d->flags & kInverted) ? !item->isChecked() : item->isChecked();
                row->setValue(d->key, on);
            } else {
                data::setFieldFromControl(*row, d->key, item->text().trimmed(), nullptr);
            }
        }
        row->save(ctx_.conn);
        // One options row, whatever the table held before.
        if (store == OptionStore::Options) {
            const data::Dialect& dl = ctx_.conn.dialect();
            ctx_.conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 <> ?")
                               .arg(dl.ident(def->name), dl.ident(QStringLiteral("Enr"))),
                           {row->enr()});
        }
    }
}

}  // namespace qm::app
