#include "activity/framework/sheet_controller.h"

#include "activity/member_pick_handback.h"
#include "activity/participants.h"
#include "activity/payment_balance.h"
#include "activity/payment_defaults.h"
#include "activity/payment_lines.h"
#include "activity/payment_panels.h"
#include "activity/payment_schedule.h"
#include "activity/registration_mapping.h"
#include "activity/sql_names.h"
#include "core/services/message_service.h"
#include "core/text.h"
#include "data/catalogue/catalogue.h"
#include "data/record.h"
#include "rules/member_lookups.h"
#include "rules/panel_items.h"
#include "rules/season_ceilings.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::activity::framework {

using core::Money;

namespace {

const QString kCheckTitle = QString::fromUtf8("Contrôle de la saisie");

QString formOf(const SheetRules& rules) {
    const auto& sheets = rules.descriptor().sheets;
    return sheets.isEmpty() ? QString() : sheets.first().form;
}

Participant participantOf(ActivityContext& ctx, const HouseholdPerson& p) {
    Participant out;
    out.type = p.tag == u"OD" ? QStringLiteral("O") : p.tag;
    out.genre = p.genre;
    out.name = p.nom;
    out.firstNames = p.prenoms;
    out.birth = p.birth;
    out.table = p.table;
    out.sourceEnr = p.enr;
    if (!p.dependant.isNull() && p.dependant.isValid()) {
        out.dependant = p.dependant.toString();
        out.dependantLabel = ctx.rules.dependantLabel(out.dependant);
    }
    if (!p.situation.isNull() && p.situation.isValid()) {
        out.situation = p.situation.toString();
        out.situationLabel = ctx.rules.childSituationLabel(out.situation);
    }
    return out;
}

}  // namespace

SheetController::SheetController(ActivityContext& ctx, SheetRules& rules, PostingService* posting)
    : ctx_(ctx), rules_(rules), posting_(posting), store_(ctx, rules.sheet()), editor_(ctx) {
    licence_ = rules::loadLicenceSettings(ctx_.conn);
    const SqlNames n(ctx_.conn.dialect());
    data::Query q = ctx_.conn.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(n.col(QStringLiteral("VBA"), QStringLiteral("VBA_participationce")),
                 n.table(QStringLiteral("VBA")),
                 ctx_.conn.dialect().equalsNoCase(
                     n.col(QStringLiteral("VBA"), QStringLiteral("VBA_table")))),
        {rules.sheet().caption});
    if (q.next())
        participationMacro_ = q.text(QStringLiteral("VBA_participationce"));
    buildPanels();
}

void SheetController::buildPanels() {
    for (const char* key :
         {"ACCORD_etat", "ACCORD_date", "ACTIVITE_inscription", "ACTIVITE_matricule"})
        bridge_.add(ui::ItemType::Text, QString::fromLatin1(key));
    for (const char* key : {"FACTURE_compta", "AVOIR_compta"})
        costs_.add(PaymentItem::ReadOnly, QString::fromLatin1(key))->setVisible(false);
    costs_.add(ui::ItemType::Heading, QString(), QString::fromUtf8("Détail des coûts"))
        ->setBold(true);
    const auto tabbed = [](const char* caption) {
        return QString::fromUtf8(caption) + QLatin1Char('\t');
    };
    costs_.add(PaymentItem::Amount, QStringLiteral("TOTAL_total"), tabbed("Coût Total :"));
    costs_.add(PaymentItem::Amount, QStringLiteral("TOTAL_ce"), tabbed("Participation :"));
    costs_.add(PaymentItem::Amount, QStringLiteral("TOTAL_famille"), tabbed("Coût Famille :"))
        ->setBold(true);
    costs_.add(PaymentItem::ReadOnly, QStringLiteral("TOTAL_famille2"))->setVisible(false);
    if (sheet().cancellationGroup) {
        costs_.add(ui::ItemType::Separator);
        ui::PanelItem* g =
            costs_.add(ui::ItemType::Group, QString(), QString::fromUtf8("Désistement"));
        g->setBold(true);
        // The details of the cancellation live under its tick.
        ui::PanelItem* accord =
            costs_.addChild(g, ui::ItemType::CheckBox, QStringLiteral("ANNULATION_accord"),
                            QString::fromUtf8("Accord pour l'annulation"));
        accord->setExpanded(true);
        costs_.addChild(accord, PaymentItem::Date, QStringLiteral("ANNULATION_date"),
                        tabbed("Date :"));
        costs_.addChild(accord, PaymentItem::Text, QStringLiteral("ANNULATION_motif"),
                        tabbed("Motif :"));
        costs_.addChild(accord, PaymentItem::Amount, QStringLiteral("ANNULATION_cout_activite"),
                        tabbed("Coût annulation :"));
        costs_.addChild(accord, PaymentItem::Amount, QStringLiteral("ANNULATION_participation_ce"),
                        tabbed("Participation :"));
        costs_
            .addChild(accord, PaymentItem::ReadOnly, QStringLiteral("ANNULATION_solde"),
                      tabbed("Coût Famille :"))
            ->setBold(true);
        // What the family bears of the cancellation follows its two amounts.
        QObject::connect(&costs_, &ui::Panel::valueCommitted, &costs_, [this](ui::PanelItem* item) {
            const QString key = item ? item->key() : QString();
            if (key == QLatin1String("ANNULATION_cout_activite") ||
                key == QLatin1String("ANNULATION_participation_ce"))
                showCancellationBalance();
        });
    }
    buildPaymentsPanel(payments_, refunds());
}

void SheetController::showCancellationBalance() {
    if (!costs_.exists(QStringLiteral("ANNULATION_solde")))
        return;
    costs_.setValue(QStringLiteral("ANNULATION_solde"),
                    currencyText(amountOf(&costs_, QStringLiteral("ANNULATION_cout_activite")) -
                                 amountOf(&costs_, QStringLiteral("ANNULATION_participation_ce"))));
}

SheetPanels SheetController::panels() {
    return {&bridge_, &costs_, &payments_, &schedule_, nullptr};
}

void SheetController::syncBridge() {
    bridge_.setValue(QStringLiteral("ACCORD_etat"), stateLabel(doc_.state));
    bridge_.require(QStringLiteral("ACCORD_etat")).setTag(QString::number(doc_.state));
    bridge_.setValue(QStringLiteral("ACCORD_date"), shortDate(doc_.accordDate));
    bridge_.setValue(QStringLiteral("ACTIVITE_inscription"), shortDate(doc_.registrationDate));
    bridge_.setValue(QStringLiteral("ACTIVITE_matricule"), doc_.member);
}

void SheetController::newRegistration() {
    close();
    editor_.beginNew();
    doc_ = Registration();
    doc_.code = sheet().code;
    doc_.registrationDate = ctx_.today();
    doc_.accordDate = ctx_.today();
    if (sheet().statePolicy == StatePolicy::ForcedAccepted)
        doc_.state = 1;
    for (ui::Panel* p : {&costs_, &payments_}) ui::clearSheetItems(*p);
    schedule_.clear();
    mode_ = kNew;
    modified_ = false;
    tariffReady_ = false;
    syncBridge();
    BuildPaymentSchedule(panels(), scheduleOn(Money()));
}

bool SheetController::open(qint64 enr, const QString& mode) {
    close();
    if (mode == kModify && !editor_.beginModify(enr))
        return false;
    std::optional<Registration> loaded = store_.load(enr);
    if (!loaded) {
        editor_.cancel();
        return false;
    }
    doc_ = *loaded;
    mode_ = mode;
    modified_ = false;
    const QList<Participant> saved = doc_.participants;
    doc_.participants.clear();
    if (takeHousehold(doc_.member))
        doc_.participants = matchSavedParticipants(doc_.participants, saved);
    rules_.householdTaken(ctx_, doc_);
    doc_.options = rules_.optionRows(ctx_, doc_);
    for (OptionRow& o : doc_.options)
        o.ticked = std::any_of(doc_.lines.cbegin(), doc_.lines.cend(),
                               [&](const TariffLine& l) { return l.key == o.key; });
    for (ui::Panel* p : {&costs_, &payments_}) ui::clearSheetItems(*p);
    schedule_.clear();
    syncBridge();
    if (const std::optional<data::Record> row = data::Record::load(
            ctx_.conn, *data::Catalogue::instance().table(QStringLiteral("ACTIVITES")), enr))
        LoadRecordToSheet(panels(), *row);
    LoadPaymentLines(ctx_, panels(), enr, refunds() ? -doc_.council : doc_.family);
    tariffReady_ = false;
    price();
    tariffReady_ = false;
    return true;
}

void SheetController::close() {
    if (editor_.isEditing())
        editor_.cancel();
    mode_.clear();
    modified_ = false;
}

void SheetController::touch() {
    modified_ = true;
}

bool SheetController::takeHousehold(const QString& member, QString* warning) {
    if (member.isEmpty())
        return false;
    ParticipantOptions options;
    options.date = doc_.registrationDate;
    options.withoutParticipants = sheet().participants == ParticipantSource::MemberOnly;
    // The household the member pick offers: its settings, and the product's reference year
    // when it names one (else the registration date's), on the pick and on every load alike.
    for (const rules::ActivitySheet& s : rules_.descriptor().sheets)
        for (const rules::MemberPick& pick : s.picks)
            if (pick.kind == rules::PickKind::Participants)
                applyPickSettings(ctx_, pick.options, options);
    if (!sheet().product.yearColumn.isEmpty() && doc_.product.integer(sheet().product.yearColumn))
        options.year = QString::number(doc_.product.integer(sheet().product.yearColumn));
    const Household h = ReadHousehold(ctx_, member, options);
    if (!h.found)
        return false;
    if (warning)
        *warning = h.warning;
    doc_.participants.clear();
    doc_.member = h.member;
    doc_.memberName = h.name;
    doc_.agency = h.agency;
    if (sheet().participants == ParticipantSource::MemberOnly) {
        const SqlNames n(ctx_.conn.dialect());
        const QString od = QStringLiteral("OD");
        data::Query q = ctx_.conn.query(
            QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7")
                .arg(n.col(od, QStringLiteral("Enr")), n.col(od, QStringLiteral("OD_genre")),
                     n.col(od, QStringLiteral("OD_nom")), n.col(od, QStringLiteral("OD_prenoms")),
                     n.col(od, QStringLiteral("OD_date_naissance")), n.table(od),
                     ctx_.conn.dialect().equalsNoCase(n.col(od, QStringLiteral("OD_matricule")))),
            {h.member});
        Participant self;
        self.type = QStringLiteral("O");
        if (q.next()) {
            self.table = od;
            self.sourceEnr = q.integer(QStringLiteral("Enr"));
            self.genre = q.value(QStringLiteral("OD_genre"));
            self.name = q.text(QStringLiteral("OD_nom"));
            self.firstNames = q.text(QStringLiteral("OD_prenoms"));
            self.birth = q.date(QStringLiteral("OD_date_naissance"));
        }
        self.ticked = true;
        doc_.participants.append(self);
        return true;
    }
    // The sheet shows a fixed number of rows; the persons beyond are not offered.
    for (const HouseholdPerson& p : h.persons) {
        if (doc_.participants.size() >= sheet().participantRows)
            break;
        doc_.participants.append(participantOf(ctx_, p));
    }
    return true;
}

void SheetController::setMember(const QString& member) {
    if (viewing())
        return;
    touch();
    const QString typed = member.trimmed();
    if (!typed.isEmpty() && typed.compare(doc_.member, Qt::CaseInsensitive) != 0) {
        // A number that no member has leaves the household rows as they were.
        doc_.member = typed;
        if (takeHousehold(typed) && doc_.product.isValid())
            rules_.householdTaken(ctx_, doc_);
        tariffReady_ = false;
    } else if (typed.isEmpty()) {
        doc_.member.clear();
        tariffReady_ = false;
    }
    syncBridge();
    price();
}

bool SheetController::pickMember(const QString& member) {
    const QString picked = member.trimmed();
    if (viewing() || picked.isEmpty())
        return false;
    if (picked.compare(doc_.member, Qt::CaseInsensitive) != 0) {
        QString warning;
        if (!takeHousehold(picked, &warning))
            return false;
        if (doc_.product.isValid())
            rules_.householdTaken(ctx_, doc_);
        tariffReady_ = false;
        if (!warning.isEmpty() && ctx_.services.message)
            ctx_.services.message->timedMsgBox(warning, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                               QStringLiteral("Participants"), 30);
    }
    touch();
    syncBridge();
    price();
    return true;
}

void SheetController::setProduct(qint64 enr) {
    if (viewing())
        return;
    touch();
    const int year =
        sheet().product.yearColumn.isEmpty() ? 0 : doc_.product.integer(sheet().product.yearColumn);
    doc_.product = store_.loadProduct(sheet().product, enr);
    if (sheet().hasFormula && doc_.formula.isValid() &&
        doc_.formula.integer(sheet().formula.parentColumn) != doc_.product.enr)
        doc_.formula = ProductRow();
    doc_.options = rules_.optionRows(ctx_, doc_);
    // Another reference year offers another household; the persons ticked stay ticked.
    if (!sheet().product.yearColumn.isEmpty() &&
        doc_.product.integer(sheet().product.yearColumn) != year) {
        QList<Participant> ticked;
        for (const Participant& p : doc_.participants)
            if (p.ticked)
                ticked.append(p);
        if (takeHousehold(doc_.member))
            doc_.participants = matchSavedParticipants(doc_.participants, ticked);
    }
    tariffReady_ = false;
    price();
}

void SheetController::setFormula(qint64 enr) {
    if (viewing() || !sheet().hasFormula)
        return;
    touch();
    doc_.formula = store_.loadProduct(sheet().formula, enr);
    tariffReady_ = false;
    price();
}

void SheetController::setRegistrationDate(const QDate& date) {
    if (viewing())
        return;
    touch();
    const bool moved = date != doc_.registrationDate;
    doc_.registrationDate = date;
    if (moved && sheet().product.clearedByNewDate && doc_.product.isValid()) {
        doc_.product = ProductRow();
        doc_.formula = ProductRow();
        doc_.options = rules_.optionRows(ctx_, doc_);
    }
    tariffReady_ = false;
    syncBridge();
    price();
}

void SheetController::setAccordDate(const QDate& date) {
    if (viewing())
        return;
    touch();
    doc_.accordDate = date;
    syncBridge();
}

void SheetController::setState(int state) {
    if (viewing() || sheet().statePolicy == StatePolicy::ForcedAccepted)
        return;
    touch();
    doc_.state = state;
    syncBridge();
    price();
}

void SheetController::setNote(const QString& note) {
    if (viewing())
        return;
    touch();
    doc_.note = note;
}

void SheetController::setTicked(int row, bool ticked) {
    if (viewing() || row < 0 || row >= doc_.participants.size())
        return;
    if (sheet().participants == ParticipantSource::MemberOnly)
        return;
    touch();
    if (ticked && sheet().participants == ParticipantSource::OnePerson)
        for (Participant& p : doc_.participants) p.ticked = false;
    doc_.participants[row].ticked = ticked;
    price();
}

void SheetController::dropSubscriber(int row) {
    if (viewing() || row < 0 || row >= doc_.participants.size())
        return;
    doc_.participants[row].subscriber = false;
}

void SheetController::setOptionTicked(int row, bool ticked) {
    if (viewing() || row < 0 || row >= doc_.options.size())
        return;
    touch();
    doc_.options[row].ticked = ticked;
    price();
}

void SheetController::setTickets(int row, const QString& typed) {
    if (viewing() || row < 0 || row >= doc_.participants.size())
        return;
    touch();
    const int n = ticketCount(typed);
    doc_.participants[row].tickets = n == 0 ? 1 : n;
    price();
}

void SheetController::setParticipantNote(int row, const QString& note) {
    if (viewing() || row < 0 || row >= doc_.participants.size())
        return;
    touch();
    doc_.participants[row].note = note;
}

void SheetController::setExtra(const QString& column, const QVariant& value) {
    if (viewing())
        return;
    touch();
    doc_.extra.insert(column, value);
    price();
}

bool SheetController::tariffInit() {
    tariffReady_ = false;
    const qint64 product = doc_.product.enr;
    doc_.product = store_.loadProduct(sheet().product, product);
    if (!doc_.product.isValid())
        return false;
    if (sheet().hasFormula)
        doc_.formula = store_.loadProduct(sheet().formula, doc_.formula.enr);
    for (const ProductInfo& info : sheet().productInfo)
        if (sheet().extraColumns.contains(info.key))
            doc_.extra.insert(info.key,
                              (info.formula ? doc_.formula : doc_.product).value(info.column));

    // The season of the product's start date (the registration date when the product has none
    // to give) and what the member already received in it.
    const QDate start = sheet().product.startColumn.isEmpty()
                            ? doc_.registrationDate
                            : doc_.product.date(sheet().product.startColumn);
    rules::MemoryPanel p;
    for (const char* key :
         {"ACTIVITE_annee", "ACTIVITE_saison", "SAISON_nombre_saison", "SAISON_nombre_annee",
          "SAISON_participation_saison", "SAISON_participation_annee", "ACTIVITE_nombre_saison",
          "ACTIVITE_nombre_annee", "ACTIVITE_participation_saison", "ACTIVITE_participation_annee"})
        p.add(QString::fromLatin1(key));
    p.add(QStringLiteral("ACTIVITE_matricule"), doc_.member);
    const bool ok = rules::loadSeasonCeilings(ctx_.conn, p, formOf(rules_), shortDate(start),
                                              sheet().seasonTable(), QString::number(doc_.enr));
    SeasonFigures& s = doc_.season;
    s = SeasonFigures();
    s.year = p.text(QStringLiteral("ACTIVITE_annee"));
    s.season = p.text(QStringLiteral("ACTIVITE_saison"));
    s.found = ok && !s.year.isEmpty();
    auto count = [&](const char* key) {
        return int(core::leadingNumber(p.text(QString::fromLatin1(key))));
    };
    auto money = [&](const char* key) {
        return rules::parseAmountMoney(p.text(QString::fromLatin1(key)));
    };
    s.countCeilingSeason = count("SAISON_nombre_saison");
    s.countCeilingYear = count("SAISON_nombre_annee");
    s.moneyCeilingSeason = money("SAISON_participation_saison");
    s.moneyCeilingYear = money("SAISON_participation_annee");
    s.usedCountSeason = count("ACTIVITE_nombre_saison");
    s.usedCountYear = count("ACTIVITE_nombre_annee");
    s.usedSeason = money("ACTIVITE_participation_saison");
    s.usedYear = money("ACTIVITE_participation_annee");
    tariffReady_ = s.found;
    return tariffReady_;
}

void SheetController::refresh() {
    tariffReady_ = false;
    price();
}

void SheetController::price() {
    if (!tariffReady_ && !tariffInit())
        return;
    if (!rules_.readyToPrice(doc_))
        return;
    CapInput in{
        ctx_,     sheet(), doc_, ctx_.services.macros, participationMacro_, mode_ == kModify,
        &licence_};
    const PriceDraft draft = rules_.price(in);
    doc_.lines = draft.lines;
    doc_.total = draft.total;
    doc_.council = applyCaps(rules_.capSteps(), in, draft.share);
    doc_.family = doc_.total - doc_.council;
    pushTotals();
}

void SheetController::pushTotals() {
    costs_.setValue(QStringLiteral("TOTAL_total"), currencyText(doc_.total));
    costs_.setValue(QStringLiteral("TOTAL_ce"), currencyText(doc_.council));
    costs_.setValue(QStringLiteral("TOTAL_famille"), currencyText(doc_.family));
    costs_.setValue(QStringLiteral("TOTAL_famille2"), currencyText(doc_.family));
    syncBridge();
    rebuildSchedule();
}

core::Money SheetController::amountDue() {
    // What the council still owes the member counts against it: the refunds bring it to 0.
    if (refunds())
        return -ceAmountDue(panels());
    const bool council = rules_.descriptor().balance == rules::BalanceSide::Council;
    return council ? ceAmountDue(panels()) : familyAmountDue(panels());
}

void SheetController::rebuildSchedule() {
    BuildPaymentSchedule(panels(), scheduleOn(amountDue()));
}

void SheetController::paymentsChanged() {
    if (viewing())
        return;
    touch();
    syncBridge();
    rebuildSchedule();
}

bool SheetController::paymentButton(const QString& key) {
    if (viewing())
        return false;
    syncBridge();
    const QDate date = refunds() ? doc_.registrationDate : ctx_.today();
    if (FillPaymentDefaults(panels(), key, date, amountDue())) {
        touch();
        rebuildSchedule();
        return true;
    }
    if (refunds() && key.startsWith(QStringLiteral("REMBOURSEMENT_piece"), Qt::CaseInsensitive)) {
        touch();
        payments_.setValue(key, ProposeRefundPiece(ctx_.conn, key, doc_.enr));
        return true;
    }
    return false;
}

std::optional<Money> SheetController::balance() const {
    const ui::PanelItem* result = schedule_.item(kResultKey);
    if (!result)
        return std::nullopt;
    const Money value = rules::parseAmountMoney(result->value().toString());
    return value * result->tag().toInt();
}

QList<RecapRow> SheetController::recap(const QString& countCaption) {
    return buildRecap(doc_, countCaption, balance(), sheet().paymentStyle, sheet().recap,
                      familyAmountDue(panels()));
}

QHash<QString, QString> SheetController::seats() {
    return rules_.seats(ctx_, doc_, mode_ == kModify || mode_ == kView);
}

std::optional<core::CheckFailure> SheetController::check(int page) {
    auto fail = [](int p, const QString& error, const QString& key) {
        return std::optional<core::CheckFailure>(core::CheckFailure{error, key, p});
    };
    if (page == 0 || page == 1) {
        if (!doc_.registrationDate.isValid())
            return fail(1, QString::fromUtf8("La date d'inscription est obligatoire"),
                        QStringLiteral("ACTIVITE_inscription"));
        if (doc_.member.isEmpty())
            return fail(1, QString::fromUtf8("Le matricule est obligatoire"),
                        QStringLiteral("ACTIVITE_matricule"));
        QString refusal;
        if (!rules::isMemberAdmitted(ctx_.conn, doc_.member, shortDate(doc_.registrationDate),
                                     refusal)) {
            if (!refusal.isEmpty())
                return fail(1, refusal, QStringLiteral("ACTIVITE_matricule"));
        } else {
            if (!doc_.product.isValid())
                return fail(1, sheet().product.requiredMessage, sheet().product.column);
            if (sheet().hasFormula && !doc_.formula.isValid())
                return fail(1, sheet().formula.requiredMessage, sheet().formula.column);
            if (const std::optional<core::CheckFailure> own = rules_.check(ctx_, doc_, 1))
                return fail(1, own->message, own->focusKey);
        }
    }
    for (int p = 2; p <= 4; ++p) {
        if (page != 0 && page != p)
            continue;
        if ((p == 3 || p == 4) && !ctx_.settings.withoutAccounting) {
            const std::optional<AccountingYear> year = ctx_.accounting.yearInUse();
            if (year) {
                ui::AccountingYearBounds bounds{year->first,
                                                year->last.addMonths(year->overlapMonths)};
                if (const std::optional<core::CheckFailure> dates =
                        ui::checkDateItems(p == 3 ? payments_ : schedule_, bounds))
                    return fail(p, dates->message, dates->focusKey);
            }
        }
        if (const std::optional<core::CheckFailure> own = rules_.check(ctx_, doc_, p))
            return fail(p, own->message, own->focusKey);
    }
    return std::nullopt;
}

RegistrationSaveResult SheetController::save() {
    RegistrationSaveResult result;
    if (!isEditing())
        return result;
    if (!tariffReady_)
        price();
    // The checks come first: a registration without member or product says so.
    if (const std::optional<core::CheckFailure> failure = check(0)) {
        if (ctx_.services.message && !failure->message.isEmpty())
            ctx_.services.message->timedMsgBox(failure->message, core::MsgKind::Ok,
                                               core::MsgAnswer::Ok, kCheckTitle, 30);
        result.message = failure->message;
        result.focusKey = failure->focusKey;
        return result;
    }
    if (!tariffReady_) {
        const QDate start = sheet().product.startColumn.isEmpty()
                                ? doc_.registrationDate
                                : doc_.product.date(sheet().product.startColumn);
        result.message = start.isValid()
                             ? QString::fromUtf8(
                                   "Aucune saison ne couvre la date du %1 : l'inscription ne "
                                   "peut être enregistrée !")
                                   .arg(shortDate(start))
                             : QString::fromUtf8(
                                   "La date de début est inconnue : aucune saison ne peut "
                                   "être retenue et l'inscription ne peut être enregistrée !");
        result.focusKey = sheet().product.column;
        if (ctx_.services.message)
            ctx_.services.message->timedMsgBox(result.message, core::MsgKind::Ok,
                                               core::MsgAnswer::Ok, kCheckTitle, 30);
        return result;
    }
    syncBridge();
    RegistrationStore::SaveRequest request;
    request.registration = &doc_;
    request.panels = panels();
    request.editor = &editor_;
    request.posting = posting_;
    request.label = rules_.label(doc_);
    result = store_.save(request);
    if (result.saved) {
        mode_.clear();
        modified_ = false;
        tariffReady_ = false;
    }
    return result;
}

}  // namespace qm::activity::framework
