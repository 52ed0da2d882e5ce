#include "activity/seasons_window.h"

#include "activity/sql_names.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/field_io.h"
#include "data/record.h"
#include "rules/expression.h"
#include "ui/model/panel/panel.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::activity {

namespace {

const QString kSaisons = QStringLiteral("SAISONS");
const QString kSheetMark = QStringLiteral("X");

const data::TableDef& saisons() {
    return *data::Catalogue::instance().table(kSaisons);
}

qint64 intOf(const data::Record& row, const char* column) {
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

}  // namespace

SeasonCheck CheckSeasonSheet(ui::Panel& sheet, const QDate& today) {
    const QDate start = dateOf(sheet.text(QStringLiteral("SAISON_date_debut")));
    if (!start.isValid())
        return {QStringLiteral("La date est obligatoire !"), QStringLiteral("SAISON_date_debut")};
    const QString endText = sheet.text(QStringLiteral("SAISON_date_fin")).trimmed();
    sheet.setValue(QStringLiteral("SAISON_date_fin"), endText);
    const QDate end = dateOf(endText);
    if (!endText.isEmpty() && !end.isValid())
        return {QStringLiteral("La date est obligatoire !"), QStringLiteral("SAISON_date_fin")};
    if (end.isValid() && start > end)
        return {QStringLiteral("La date est erronée !"), QStringLiteral("SAISON_date_fin")};
    bool numeric = false;
    const int year = sheet.text(QStringLiteral("SAISON_annee")).trimmed().toInt(&numeric);
    if (!numeric)
        return {QStringLiteral("L'année est obligatoire !"), QStringLiteral("SAISON_annee")};
    if (year < 1999 || year > today.year() + 3)
        return {QStringLiteral("L'année est erronée !"), QStringLiteral("SAISON_annee")};
    if (sheet.text(QStringLiteral("SAISON_saison")).trimmed().isEmpty())
        return {QStringLiteral("La saisie est obligatoire"), QStringLiteral("SAISON_saison")};
    return {};
}

void LoadSeasonItems(data::Connection& conn, ui::Panel& sheet, qint64 enr) {
    ui::clearSheetItems(sheet, QStringLiteral("SAISON_"), true);
    if (enr != 0)
        if (const std::optional<data::Record> row = data::Record::load(conn, saisons(), enr))
            for (ui::PanelItem* item : sheet.items()) {
                const data::ColumnDef* c = row->column(item->key());
                if (!c || item->key().isEmpty() || row->isNull(c->name))
                    continue;
                const QVariant v = row->value(c->name);
                switch (c->type) {
                    case data::ColumnType::Bool:
                        item->setChecked(v.toBool());
                        break;
                    case data::ColumnType::Int:
                    case data::ColumnType::Byte:
                    case data::ColumnType::Double:
                    case data::ColumnType::Money: {
                        const QString text = data::valueText(v);
                        item->setValue(text == QStringLiteral("0") ? QString() : text);
                        break;
                    }
                    default:
                        item->setValue(data::valueText(v));
                }
            }
    sheet.setRedraw(true);
}

void FormatSeasonItem(ui::PanelItem& item, bool datesAsTyped) {
    const QString key = item.key();
    const QString t = item.text().trimmed();
    QString normal = t;
    if (key.contains(QStringLiteral("date"), Qt::CaseInsensitive)) {
        if (!datesAsTyped) {
            const QDate d = dateOf(t);
            normal = d.isValid() ? shortDate(d) : QString();
        }
    } else if (key.contains(QStringLiteral("SAISON_semaines")) ||
               key.contains(QStringLiteral("SAISON_jours")) ||
               key.contains(QStringLiteral("SAISON_nombre"))) {
        normal = rules::formatExpressionNumber(t);
    } else if (key.contains(QStringLiteral("SAISON_participation"))) {
        normal = rules::formatExpressionAmount(t);
    }
    item.setValue(normal);
}

SeasonsWindow::SeasonsWindow(ActivityContext& ctx, ui::Panel& sheet, QString activityCode,
                             QString caption)
    : ctx_(ctx), sheet_(sheet), code_(std::move(activityCode)), caption_(std::move(caption)) {
    onQuery();
    selected_ = rows_.isEmpty() ? 0 : rows_.first().enr;
}

SeasonsWindow::~SeasonsWindow() {
    data::releaseLock(rowLock_);
}

void SeasonsWindow::onQuery() {
    const SqlNames n(ctx_.conn.dialect());
    data::Query q = ctx_.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 ORDER BY %2 DESC, %1 DESC")
            .arg(n.col(kSaisons, QStringLiteral("Enr")),
                 n.col(kSaisons, QStringLiteral("SAISON_date_debut")),
                 n.col(kSaisons, QStringLiteral("SAISON_date_fin")),
                 n.col(kSaisons, QStringLiteral("SAISON_annee")),
                 n.col(kSaisons, QStringLiteral("SAISON_saison")), n.table(kSaisons),
                 ctx_.conn.dialect().equalsNoCase(n.col(kSaisons, QStringLiteral("SAISON_table")))),
        {code_});
    rows_.clear();
    while (q.next())
        rows_.append({q.date(QStringLiteral("SAISON_date_debut")),
                      q.date(QStringLiteral("SAISON_date_fin")),
                      q.text(QStringLiteral("SAISON_annee")),
                      q.text(QStringLiteral("SAISON_saison")), q.integer(QStringLiteral("Enr"))});
}

void SeasonsWindow::itemChanged() {
    if (tab_ == 2 && !loading_ && !mode_.isEmpty() && mode_ != kView)
        dirty_ = true;
}

QString SeasonsWindow::startText(qint64 enr) const {
    for (const SeasonRow& r : rows_)
        if (r.enr == enr)
            return shortDate(r.start);
    return {};
}

void SeasonsWindow::endEdit() {
    data::releaseLock(rowLock_);
    dirty_ = false;
    mode_.clear();
    edit_ = {};
    sheet_.setTag(QString());
    tab_ = 1;
}

void SeasonsWindow::HandleSeasonsCommand(const QString& command, bool quitting) {
    if (command == QStringLiteral("ID_Annuler") && dirty_) {
        bool timedOut = false;
        const core::MsgAnswer answer = ctx_.services.message->timedMsgBox(
            QStringLiteral("Voulez-vous enregistrer les modifications ?"),
            core::MsgKind::YesNoCancel, core::MsgAnswer::No, caption_,
            ctx_.settings.saveQuestionSeconds, &timedOut);
        if (answer == core::MsgAnswer::Cancel)
            return;
        if (answer == core::MsgAnswer::Yes) {
            save();
            return;
        }
        quitGoesOn_ = quitting && timedOut;
    }
    if (command == QStringLiteral("ID_Annuler")) {
        endEdit();
        return;
    }
    if (command == QStringLiteral("ID_Actualiser")) {
        onQuery();
        tab_ = 1;
    } else if (command == QStringLiteral("ID_Fermer")) {
        tab_ = 1;
    } else if (command == QStringLiteral("ID_Supprimer")) {
        remove();
    } else if (command == kNew || command == kDuplicate) {
        mode_ = kNew;
        sheet_.setTag(kSheetMark);
        enr_ = command == kDuplicate ? selected_ : 0;
        loading_ = true;
        LoadSeasonItems(ctx_.conn, sheet_, enr_);
        loading_ = false;
        edit_ = {kNew, ctx_.now(), 0, 0};
        dirty_ = false;
        tab_ = 2;
    } else if (command == kModify || command == kView) {
        if (selected_ == 0)
            return;
        if (command == kModify) {
            if (!data::lockRecord(ctx_.conn, *ctx_.services.message, rowLock_, kSaisons, selected_,
                                  QStringLiteral("Modification du ") + startText(selected_)))
                return;
            const std::optional<data::Record> row =
                data::Record::load(ctx_.conn, saisons(), selected_);
            if (!row) {
                data::releaseLock(rowLock_);  // deleted on another workstation
                return;
            }
            edit_ = {kModify, ctx_.now(), intOf(*row, "Modifie_nombre"),
                     intOf(*row, "Modifie_temps")};
            sheet_.setTag(kSheetMark);
        }
        mode_ = command;
        enr_ = selected_;
        loading_ = true;
        LoadSeasonItems(ctx_.conn, sheet_, enr_);
        loading_ = false;
        dirty_ = false;
        tab_ = 2;
    } else if (command == QStringLiteral("ID_Enregistrer")) {
        save();
    }
}

void SeasonsWindow::save() {
    if (mode_ != kNew && mode_ != kModify)
        return;
    const SeasonCheck check = CheckSeasonSheet(sheet_, ctx_.today());
    if (!check.passed()) {
        ctx_.services.message->timedMsgBox(check.message, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                           QStringLiteral("Contrôle"), 30);
        if (ui::PanelItem* item = sheet_.item(check.key))
            item->setSelected(true);
        return;
    }
    data::Lock saveLock;
    std::unique_ptr<data::Transaction> own;
    data::Transaction* transaction = nullptr;
    try {
        if (mode_ == kModify) {
            own = std::make_unique<data::Transaction>(ctx_.conn.transaction());
            transaction = own.get();
        } else {
            if (!data::acquireGlobalLock(ctx_.conn, *ctx_.services.message, saveLock))
                return;
            transaction = saveLock.transaction();
        }
        std::optional<data::Record> row;
        if (mode_ == kModify) {
            row = data::Record::load(ctx_.conn, saisons(), enr_);
            if (!row)
                throw data::DbError(
                    QStringLiteral("La saison a été supprimée sur un autre poste."));
            if (intOf(*row, "Modifie_nombre") != edit_.storedCount)
                throw data::DbError(
                    QStringLiteral("La saison a été modifiée sur un autre poste depuis le début de "
                                   "votre saisie."));
        } else {
            row.emplace(saisons());
            row->setValue(QStringLiteral("SAISON_table"), code_);
            row->setValue(QStringLiteral("SAISON_monnaie"), QStringLiteral("€"));
        }
        for (ui::PanelItem* item : sheet_.items()) {
            if (item->key().isEmpty() || !row->column(item->key()))
                continue;
            const bool tick = ui::isTickType(item->itemType());
            data::setFieldFromControl(*row, row->column(item->key())->name, item->text(),
                                      tick ? item : nullptr);
        }
        StampRecord(*row, edit_, ctx_.conn.identity(), ctx_.now());
        row->save(ctx_.conn);
        transaction->commit();
        enr_ = row->enr();
    } catch (const data::DbError& e) {
        // Nothing written; the save lock goes, the row lock and the edit stay.
        if (transaction && transaction->isActive())
            transaction->rollback();
        data::releaseLock(saveLock);
        ctx_.services.message->timedMsgBox(
            QStringLiteral("L'enregistrement ne peut être effectué :\n\n") + e.message(),
            core::MsgKind::Ok, core::MsgAnswer::Ok, caption_, 30);
        return;
    }
    data::releaseLock(saveLock);
    endEdit();
    onQuery();
    selected_ = enr_;
}

void SeasonsWindow::remove() {
    if (rows_.isEmpty() || selected_ == 0)
        return;
    const qint64 key = selected_;
    // Asked first, with no transaction open while the question waits; then the named row only.
    const core::MsgAnswer answer = ctx_.services.message->timedMsgBox(
        QStringLiteral("Voulez-vous supprimer l'enregistrement : ") + QStringLiteral(" du ") +
            startText(key) + QStringLiteral(" ?"),
        core::MsgKind::OkCancel, core::MsgAnswer::Cancel, caption_, 30);
    if (answer != core::MsgAnswer::Ok)
        return;
    const SqlNames n(ctx_.conn.dialect());
    try {
        data::Transaction t = ctx_.conn.transaction();
        ctx_.conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                           .arg(n.table(kSaisons), n.col(kSaisons, QStringLiteral("Enr"))),
                       {key});
        t.commit();
    } catch (const data::DbError& e) {
        ctx_.services.message->timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok,
                                           caption_, 30);
    }
    onQuery();
    selected_ = rows_.isEmpty() ? 0 : rows_.first().enr;
}

}  // namespace qm::activity
