#include "activity/seasons_window.h"

#include "activity/sql_names.h"
#include "core/dates.h"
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

}  // namespace

std::optional<core::CheckFailure> CheckSeasonSheet(ui::Panel& sheet, const QDate& today) {
    const QDate start = core::readDate(sheet.text(QStringLiteral("SAISON_date_debut")));
    if (!start.isValid())
        return core::CheckFailure{QStringLiteral("La date est obligatoire !"),
                                  QStringLiteral("SAISON_date_debut")};
    const QString endText = sheet.text(QStringLiteral("SAISON_date_fin")).trimmed();
    sheet.setValue(QStringLiteral("SAISON_date_fin"), endText);
    const QDate end = core::readDate(endText);
    if (!endText.isEmpty() && !end.isValid())
        return core::CheckFailure{QStringLiteral("La date est obligatoire !"),
                                  QStringLiteral("SAISON_date_fin")};
    if (end.isValid() && start > end)
        return core::CheckFailure{QStringLiteral("La date est erronée !"),
                                  QStringLiteral("SAISON_date_fin")};
    bool numeric = false;
    const int year = sheet.text(QStringLiteral("SAISON_annee")).trimmed().toInt(&numeric);
    if (!numeric)
        return core::CheckFailure{QStringLiteral("L'année est obligatoire !"),
                                  QStringLiteral("SAISON_annee")};
    if (year < 1999 || year > today.year() + 3)
        return core::CheckFailure{QStringLiteral("L'année est erronée !"),
                                  QStringLiteral("SAISON_annee")};
    if (sheet.text(QStringLiteral("SAISON_saison")).trimmed().isEmpty())
        return core::CheckFailure{QStringLiteral("La saisie est obligatoire"),
                                  QStringLiteral("SAISON_saison")};
    return std::nullopt;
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
            const QDate d = core::readDate(t);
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
    edit_.end();
    dirty_ = false;
    mode_.clear();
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
        edit_.beginNew(saisons(), ctx_.now());
        dirty_ = false;
        tab_ = 2;
    } else if (command == kModify || command == kView) {
        if (selected_ == 0)
            return;
        if (command == kModify) {
            if (!edit_.beginModify(ctx_.conn, *ctx_.services.message, saisons(), selected_,
                                   ctx_.now(),
                                   QStringLiteral("Modification du ") + startText(selected_)))
                return;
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
    if (const std::optional<core::CheckFailure> failure = CheckSeasonSheet(sheet_, ctx_.today())) {
        ctx_.services.message->timedMsgBox(failure->message, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                           QStringLiteral("Contrôle"), 30);
        if (ui::PanelItem* item = sheet_.item(failure->focusKey))
            item->setSelected(true);
        return;
    }
    data::RecordEditSession::SaveSteps steps;
    steps.fill = [this](data::Record& row) {
        if (row.isNew()) {
            row.setValue(QStringLiteral("SAISON_table"), code_);
            row.setValue(QStringLiteral("SAISON_monnaie"), QStringLiteral("€"));
        }
        for (ui::PanelItem* item : sheet_.items()) {
            if (item->key().isEmpty() || !row.column(item->key()))
                continue;
            const bool tick = ui::isTickType(item->itemType());
            data::setFieldFromControl(row, row.column(item->key())->name, item->text(),
                                      tick ? item : nullptr);
        }
    };
    const data::RecordEditSession::SaveOutcome outcome =
        edit_.save(ctx_.conn, *ctx_.services.message, ctx_.now(), caption_, steps);
    if (!outcome.saved())
        return;  // the edit goes on
    enr_ = outcome.enr;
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
