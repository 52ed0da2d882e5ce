#include "accounting/reports/financial_statements.h"

#include <initializer_list>

#include "accounting/reports/trial_balance.h"
#include "core/french_format.h"

namespace qm::accounting::reports {

namespace {

bool in(qint64 value, std::initializer_list<qint64> values) {
    for (qint64 v : values)
        if (v == value)
            return true;
    return false;
}

struct P {
    explicit P(const QString& account, Money balance) : p(accountPrefixes(account)) {
        debit = balance > Money();
        credit = balance < Money();
    }
    qint64 n(int digits) const { return p[size_t(digits - 1)]; }
    std::array<qint64, 5> p;
    bool debit = false, credit = false;
};

StatementLine line(int row, const QString& heading, const QString& label,
                   StatementLine::Style style = StatementLine::Style::Plain,
                   const QString& codes = {}) {
    StatementLine l;
    l.row = row;
    l.heading = heading;
    l.label = label;
    l.style = style;
    l.codes = codes;
    return l;
}

using S = StatementLine::Style;

StatementGrid assetsGrid() {
    StatementGrid g;
    g.title = QStringLiteral("BILAN - ACTIF");
    g.captions = {QStringLiteral(" "),
                  QStringLiteral("POSTES"),
                  QStringLiteral("Brut"),
                  QStringLiteral("Amort. prov."),
                  QStringLiteral("Net"),
                  QString(),
                  QString(),
                  QStringLiteral("N - 1")};
    g.amountColumns = {2, 3, 4, 7};
    const QString inc = QStringLiteral("IMMOBILISATIONS INCORPORELLES");
    const QString cor = QStringLiteral("IMMOBILISATIONS CORPORELLES");
    const QString fin = QStringLiteral("IMMOBILISATIONS FINANCIERES");
    const QString sto = QStringLiteral("STOCKS");
    const QString cre = QStringLiteral("CREANCES");
    const QString div = QStringLiteral("DIVERS");
    g.lines = {
        line(3, {}, QStringLiteral("Capital souscrit non appelé (I)"), S::Bold,
             QStringLiteral("AA")),
        line(4, {}, QStringLiteral("Immobilisations incorporelles"), S::SubHeading),
        line(5, inc, QStringLiteral("Frais d'établissement"), S::Plain, QStringLiteral("AB AC")),
        line(6, inc, QStringLiteral("Frais de recherche et de développement"), S::Plain,
             QStringLiteral("AD AE")),
        line(7, inc, QStringLiteral("Concessions, brevets et droits similaires"), S::Plain,
             QStringLiteral("AF AG")),
        line(8, inc, QStringLiteral("Fonds commercial (1)"), S::Plain, QStringLiteral("AH AI")),
        line(9, inc, QStringLiteral("Autres"), S::Plain, QStringLiteral("AJ AK")),
        line(10, inc, QStringLiteral("Avances et acomptes sur immobilisations incorporelles"),
             S::Plain, QStringLiteral("AL AM")),
        line(11, {}, QStringLiteral("Immobilisations corporelles"), S::SubHeading),
        line(12, cor, QStringLiteral("Terrains"), S::Plain, QStringLiteral("AN AO")),
        line(13, cor, QStringLiteral("Constructions"), S::Plain, QStringLiteral("AP AQ")),
        line(14, cor,
             QStringLiteral("Installations techniques, matériels et outillages industriels"),
             S::Plain, QStringLiteral("AR AS")),
        line(15, cor, QStringLiteral("Autres"), S::Plain, QStringLiteral("AT AU")),
        line(16, cor, QStringLiteral("Immobilisations corporelles en cours"), S::Plain,
             QStringLiteral("AV AW")),
        line(17, cor, QStringLiteral("Avances et acomptes"), S::Plain, QStringLiteral("AX AY")),
        line(18, {}, QStringLiteral("Immobilisations financières"), S::SubHeading),
        line(19, fin, QStringLiteral("Participations"), S::Plain, QStringLiteral("CS CT")),
        line(20, fin, QStringLiteral("Autres participations"), S::Plain, QStringLiteral("CU CV")),
        line(21, fin, QStringLiteral("Créances rattachées à des participations"), S::Plain,
             QStringLiteral("BB BC")),
        line(22, fin, QStringLiteral("Autres titres immobilisés"), S::Plain,
             QStringLiteral("BD BE")),
        line(23, fin, QStringLiteral("Prêts"), S::Plain, QStringLiteral("BF BG")),
        line(24, fin, QStringLiteral("Autres  immobilisations financières"), S::Plain,
             QStringLiteral("BH BI")),
        line(25, {}, QStringLiteral("Total (II)"), S::Total, QStringLiteral("BJ BK")),
        line(26, {}, QStringLiteral("Stocks"), S::SubHeading),
        line(27, sto, QStringLiteral("Matières premières, approvisionnements"), S::Plain,
             QStringLiteral("BL BM")),
        line(28, sto, QStringLiteral("En cours de production de biens"), S::Plain,
             QStringLiteral("BN BO")),
        line(29, sto, QStringLiteral("En cours de production de services"), S::Plain,
             QStringLiteral("BP BQ")),
        line(30, sto, QStringLiteral("Produits intermédiaires et finis"), S::Plain,
             QStringLiteral("BR BS")),
        line(31, sto, QStringLiteral("Marchandises"), S::Plain, QStringLiteral("BT BU")),
        line(32, {}, QStringLiteral("Avances et acomptes versés sur commandes"), S::Plain,
             QStringLiteral("BV BW")),
        line(33, {}, QStringLiteral("Créances"), S::SubHeading),
        line(34, cre, QStringLiteral("Clients et comptes rattachés"), S::Plain,
             QStringLiteral("BX BY")),
        line(35, cre, QStringLiteral("Autres créances"), S::Plain, QStringLiteral("BZ CA")),
        line(36, cre, QStringLiteral("Capital souscrit et appellé, non versé"), S::Plain,
             QStringLiteral("CB CC")),
        line(37, {}, QStringLiteral("Divers"), S::SubHeading),
        line(38, div, QStringLiteral("Valeurs mobilières de placement"), S::Plain,
             QStringLiteral("CD CE")),
        line(39, div, QStringLiteral("Disponibilités"), S::Plain, QStringLiteral("CF CG")),
        line(40, {}, QStringLiteral("Charges constatées d'avance"), S::Plain,
             QStringLiteral("CH CI")),
        line(41, {}, QStringLiteral("Total (III)"), S::Total, QStringLiteral("CJ CK")),
        line(42, {}, QStringLiteral("Charges à répartir sur plusieurs exercices (IV)"), S::Plain,
             QStringLiteral("CL")),
        line(43, {}, QStringLiteral("Primes de remboursement des obligations (V)"), S::Plain,
             QStringLiteral("CM")),
        line(44, {}, QStringLiteral("Ecarts de conversion actif (VI)"), S::Plain,
             QStringLiteral("CN")),
        line(45, {}, QStringLiteral("TOTAL GENERAL (I à VI)"), S::Total, QStringLiteral("CO 1A")),
    };
    return g;
}

StatementGrid liabilitiesGrid() {
    StatementGrid g;
    g.title = QStringLiteral("BILAN - PASSIF");
    g.captions = {QStringLiteral(" "), QStringLiteral("POSTES"), QStringLiteral("Exercice N"),
                  QStringLiteral("Exercice N - 1")};
    g.amountColumns = {2, 3};
    const QString cap = QStringLiteral("CAPITAUX PROPRES");
    const QString afp = QStringLiteral("Autres fonds propres");
    const QString prc = QStringLiteral("Provisions pour risques et charges");
    const QString det = QStringLiteral("DETTES");
    const QString ren = QStringLiteral("RENVOIS");
    g.lines = {
        line(2, cap, QStringLiteral("Capital social ou individuel"), S::Plain,
             QStringLiteral("DA")),
        line(3, cap, QStringLiteral("Primes d'emission, de fusion, d'apport... "), S::Plain,
             QStringLiteral("DB")),
        line(4, cap, QStringLiteral("Ecart de réévaluation"), S::Plain, QStringLiteral("DC")),
        line(5, cap, QStringLiteral("Réserve légale"), S::Plain, QStringLiteral("DD")),
        line(6, cap, QStringLiteral("Réserves statutaires ou contractuelles"), S::Plain,
             QStringLiteral("DE")),
        line(7, cap, QStringLiteral("Réserves réglementées"), S::Plain, QStringLiteral("DF")),
        line(8, cap, QStringLiteral("Autres réserves"), S::Plain, QStringLiteral("DG")),
        line(9, cap, QStringLiteral("Report à nouveau"), S::Plain, QStringLiteral("DH")),
        line(10, cap, QStringLiteral("RESULTAT DE L'EXERCICE (bénéfice ou perte)"), S::Plain,
             QStringLiteral("DI")),
        line(11, cap, QStringLiteral("Subventions d'investissement"), S::Plain,
             QStringLiteral("DJ")),
        line(12, cap, QStringLiteral("Provisions réglementées"), S::Plain, QStringLiteral("DK")),
        line(13, cap, QStringLiteral("Total (I)"), S::Total, QStringLiteral("DL")),
        line(14, afp, QStringLiteral("Produits des émissions de titres participatifs"), S::Plain,
             QStringLiteral("DM")),
        line(15, afp, QStringLiteral("Avances conditionnées"), S::Plain, QStringLiteral("DN")),
        line(16, afp, QStringLiteral("Total (II)"), S::Total, QStringLiteral("DO")),
        line(17, prc, QStringLiteral("Provisions pour risques"), S::Plain, QStringLiteral("DP")),
        line(18, prc, QStringLiteral("Provisions pour charges"), S::Plain, QStringLiteral("DQ")),
        line(19, prc, QStringLiteral("Total (III)"), S::Total, QStringLiteral("DR")),
        line(20, det, QStringLiteral("Emprunts obligataires convertibles"), S::Plain,
             QStringLiteral("DS")),
        line(21, det, QStringLiteral("Autres emprunts obligataires"), S::Plain,
             QStringLiteral("DT")),
        line(22, det, QStringLiteral("Emprunts et dettes auprès des établissements de crédit"),
             S::Plain, QStringLiteral("DU")),
        line(23, det, QStringLiteral("Emprunts et dettes financières divers"), S::Plain,
             QStringLiteral("DV")),
        line(24, det, QStringLiteral("Avances et acomptes reçus sur commandes en cours"), S::Plain,
             QStringLiteral("DW")),
        line(25, det, QStringLiteral("Dettes fournisseurs et comptes rattachés"), S::Plain,
             QStringLiteral("DX")),
        line(26, det, QStringLiteral("Dettes fiscales et sociales"), S::Plain,
             QStringLiteral("DY")),
        line(27, det, QStringLiteral("Dettes sur immobilisations et comptes rattachés"), S::Plain,
             QStringLiteral("DZ")),
        line(28, det, QStringLiteral("Autres dettes"), S::Plain, QStringLiteral("EA")),
        line(29, QStringLiteral("Compte régul."), QStringLiteral("Produits constatés d'avance"),
             S::Plain, QStringLiteral("EB")),
        line(30, {}, QStringLiteral("Total (IV)"), S::Total, QStringLiteral("EC")),
        line(31, {}, QStringLiteral("Ecarts de conversion Passif (V)"), S::Total,
             QStringLiteral("ED")),
        line(32, {}, QStringLiteral("TOTAL GENERAL (I à V)"), S::Total, QStringLiteral("EE")),
        line(33, ren, QStringLiteral("Ecart de réévaluation incorporé au capital"), S::Plain,
             QStringLiteral("1B")),
        line(34, ren, QStringLiteral("Dont Réserve spéciale de réévaluation"), S::Plain,
             QStringLiteral("1C")),
        line(35, ren, QStringLiteral("Dont Ecart de réévaluation libre"), S::Plain,
             QStringLiteral("1D")),
        line(36, ren, QStringLiteral("Dont Réserve de réévaluation"), S::Plain,
             QStringLiteral("1E")),
        line(37, ren, QStringLiteral("Dont réserve spéciale des plus values à long terme"),
             S::Plain, QStringLiteral("EF")),
        line(38, ren, QStringLiteral("Dettes et produits constatés d'avance à moins d'un an"),
             S::Plain, QStringLiteral("EG")),
        line(39, ren,
             QStringLiteral(
                 "Dont concours bancaires courants et soldes créditeurs de banques et CCP"),
             S::Plain, QStringLiteral("EH")),
    };
    return g;
}

StatementGrid operatingGrid() {
    StatementGrid g;
    g.title = QStringLiteral("COMPTE de RESULTAT");
    g.captions = {QStringLiteral(" "),      QStringLiteral("POSTES"),
                  QStringLiteral("France"), QStringLiteral("Intracommunautaires"),
                  QStringLiteral("Total"),  QStringLiteral("N - 1")};
    g.amountColumns = {2, 3, 4, 5};
    const QString pe = QStringLiteral("PRODUITS d'EXPLOITATION");
    const QString ce = QStringLiteral("CHARGES d'EXPLOITATION");
    const QString oc = QStringLiteral("Opérations en commun");
    const QString pf = QStringLiteral("PRODUITS FINANCIERS");
    const QString cf = QStringLiteral("CHARGES FINANCIERES");
    g.lines = {
        line(3, pe, QStringLiteral("Ventes de Marchandises")),
        line(4, pe, QStringLiteral("Production vendue - Biens")),
        line(5, pe, QStringLiteral("Production vendue - Services")),
        line(6, pe, QStringLiteral("Chiffres d'affaires nets")),
        line(7, pe, QStringLiteral("Production stockée")),
        line(8, pe, QStringLiteral("Production immobilisée")),
        line(9, pe, QStringLiteral("Subventions d'exploitation")),
        line(10, pe,
             QStringLiteral("Reprises sur amortissements et provisions, transfert de charges")),
        line(11, pe, QStringLiteral("Autres produits")),
        line(12, pe, QStringLiteral("Total des produits d'exploitation (I)"), S::Total),
        line(13, ce, QStringLiteral("Achats de marchandises (y compris droit de douane)")),
        line(14, ce, QStringLiteral("Variation de Stock (marchandises)")),
        line(15, ce,
             QStringLiteral("Achats de matières premières et autres approvisionnements(y compris "
                            "droit de douane)")),
        line(16, ce,
             QStringLiteral("Variation de stock (matières premières et approvisionnements)")),
        line(17, ce, QStringLiteral("Autres achats et charges externes")),
        line(18, ce, QStringLiteral("Impôts, taxes et versements assimilés")),
        line(19, ce, QStringLiteral("Salaires et traitements")),
        line(20, ce, QStringLiteral("Charges sociales")),
        line(21, ce, QStringLiteral("Sur immobilisations : dotations aux amortissements")),
        line(22, ce, QStringLiteral("Sur immobilisations : dotations aux provisions")),
        line(23, ce, QStringLiteral("Sur actifs circulants : dotations aux provisions")),
        line(24, ce, QStringLiteral("Pour risques et charges : dotations aux provisions")),
        line(25, ce, QStringLiteral("Autres charges")),
        line(26, {}, QStringLiteral("Total des charges d'exploitation (II)"), S::Total),
        line(27, oc, QStringLiteral("1- RESULTAT D'EXPLOITATION (I-II)")),
        line(28, oc, QStringLiteral("Bénéfice attribué ou perte transféré")),
        line(29, oc, QStringLiteral("Perte supportée ou bénéfice transféré")),
        line(30, pf, QStringLiteral("Produits financiers de participations")),
        line(31, pf,
             QStringLiteral(
                 "Produits des autres valeurs mobilières et créances de l'atif immobilisé")),
        line(32, pf, QStringLiteral("Autres intérêts et produits assimilés")),
        line(33, pf, QStringLiteral("Reprises sur provisions et transfert de charges")),
        line(34, pf, QStringLiteral("Diffèrences positives de change")),
        line(35, pf,
             QStringLiteral("Produits nets sur cessions de valeurs mobilières de placement")),
        line(36, pf, QStringLiteral("Total des produits financiers (V)"), S::Total),
        line(37, cf, QStringLiteral("Dotations financières aux amortissements et provisions")),
        line(38, cf, QStringLiteral("Inérêts et charges assimilées")),
        line(39, cf, QStringLiteral("Diffèrences négatives de change")),
        line(40, cf,
             QStringLiteral("Charges nettes sur cessions de valeurs mobilières de placement")),
        line(41, cf, QStringLiteral("Total des charges financières (VI)"), S::Total),
        line(42, cf, QStringLiteral("2- RESULTAT FINANCIER (V-VI)")),
        line(43, cf, QStringLiteral("3- RESULTAT COURANT AVANT IMPOTS (I-II+III-IV+V-VI)")),
    };
    return g;
}

StatementGrid exceptionalGrid() {
    StatementGrid g;
    g.title = QStringLiteral("COMPTE de RESULTAT");
    g.captions = {QStringLiteral(" "), QStringLiteral("POSTES"), QStringLiteral("Exercice N"),
                  QStringLiteral("Exercice N - 1")};
    g.amountColumns = {2, 3};
    const QString pe = QStringLiteral("PRODUITS EXCEPTIONNELS");
    const QString ce = QStringLiteral("CHARGES EXCEPTIONNELLES");
    g.lines = {
        line(2, pe, QStringLiteral("Produits exceptionnels sur opérations de gestion")),
        line(3, pe, QStringLiteral("Produits exceptionnels sur opérations en capital")),
        line(4, pe, QStringLiteral("Reprises sur provisions et transfert de charges")),
        line(5, pe, QStringLiteral("Total des produits exceptionnels (VII)"), S::Total),
        line(6, ce, QStringLiteral("Charges exceptionnelles sur opérations de gestion")),
        line(7, ce, QStringLiteral("Charges exceptionnelles sur opérations en capital")),
        line(8, ce, QStringLiteral("Dotations exceptionnelles aux amortissements et provisions")),
        line(9, ce, QStringLiteral("Total des charges exceptionnelles (VIII)"), S::Total),
        line(10, {}, QStringLiteral("4 - RESULTAT EXCEPTIONNEL (VII - VIII)")),
        line(11, {},
             QStringLiteral("Participation des salariés aux réultats de l'entreprise (IX)")),
        line(12, {}, QStringLiteral("Impôts sur les bénéfices (X)")),
        line(13, {}, QStringLiteral("TOTAL des PRODUITS (I + III + V + VII)"), S::Total),
        line(14, {}, QStringLiteral("TOTAL des CHARGES (II + IV + VI + VIII + IX + X"), S::Total),
        line(15, {},
             QStringLiteral("5 - BENEFICE ou PERTE (Total des produits - total des charges)")),
    };
    return g;
}

Money sumRows(const StatementGrid& g, int first, int last, int column) {
    Money total;
    for (int r = first; r <= last; ++r) total += g.at(r, column);
    return total;
}

// Σ class 7 − Σ class 6 of a year's balances: the result the statements must show.
Money classResult(const std::vector<AccountBalance>& balances) {
    Money result;
    for (const AccountBalance& b : balances)
        if (b.account.startsWith(QLatin1Char('6')) || b.account.startsWith(QLatin1Char('7')))
            result -= b.balance;
    return result;
}

struct Years {
    std::vector<AccountBalance> current;
    std::vector<AccountBalance> previous;
};

Years readYears(data::Connection& conn, const AccountingFolder& folder,
                const StatementRequest& request) {
    Where where;
    where.add(periodCondition(QStringLiteral("ECRITURE_date"), request.from, request.to));
    where.add(
        entryTypeCondition(QStringLiteral("ECRITURE_type"), request.draft, request.validated));
    Years years;
    years.current =
        statementBalances(conn, folder.year, where, folder.supplierRoot, folder.customerRoot);
    if (!folder.previousYear.isEmpty())
        years.previous = statementBalances(conn, folder.previousYear, Where(), folder.supplierRoot,
                                           folder.customerRoot);
    return years;
}

}  // namespace

StatementLine* StatementGrid::line(int row) {
    for (StatementLine& l : lines)
        if (l.row == row)
            return &l;
    return nullptr;
}

const StatementLine* StatementGrid::line(int row) const {
    for (const StatementLine& l : lines)
        if (l.row == row)
            return &l;
    return nullptr;
}

Money StatementGrid::at(int row, int column) const {
    const StatementLine* l = line(row);
    return l ? l->at(column) : Money();
}

std::array<qint64, 5> accountPrefixes(const QString& account) {
    std::array<qint64, 5> p{};
    for (int n = 1; n <= 5; ++n) {
        qint64 value = 0;
        const QString head = account.left(n);
        for (QChar c : head) {
            if (!c.isDigit())
                break;
            value = value * 10 + c.digitValue();
        }
        p[size_t(n - 1)] = value;
    }
    return p;
}

Placement placeOnBalanceSheet(const QString& account, Money balance) {
    const P p(account, balance);
    const qint64 p1 = p.n(1), p2 = p.n(2), p3 = p.n(3), p4 = p.n(4), p5 = p.n(5);
    auto asset = [](int row, bool amortisation) {
        return Placement{true, row, amortisation ? 3 : 2, false};
    };
    auto liability = [](int row) { return Placement{false, row, 2, true}; };
    const bool d = p.debit, c = p.credit;
    // Assets, first test that holds.
    if (p3 == 109)
        return asset(3, false);
    if (p3 == 201)
        return asset(5, false);
    if (p4 == 2801)
        return asset(5, true);
    if (p3 == 203)
        return asset(6, false);
    if (p4 == 2803)
        return asset(6, true);
    if (p3 == 205)
        return asset(7, false);
    if (in(p4, {2805, 2905}))
        return asset(7, true);
    if (in(p3, {206, 207}))
        return asset(8, false);
    if (in(p4, {2807, 2906, 2907}))
        return asset(8, true);
    if (p3 == 208)
        return asset(9, false);
    if (in(p4, {2808, 2908}))
        return asset(9, true);
    if (p3 == 237)
        return asset(10, false);
    if (in(p3, {211, 212}))
        return asset(12, false);
    if (in(p4, {2811, 2812, 2911}))
        return asset(12, true);
    if (in(p3, {213, 214}))
        return asset(13, false);
    if (in(p4, {2813, 2814}))
        return asset(13, true);
    if (p3 == 215)
        return asset(14, false);
    if (p4 == 2815)
        return asset(14, true);
    if (p3 == 218)
        return asset(15, false);
    if (p4 == 2818)
        return asset(15, true);
    if (p3 == 231)
        return asset(16, false);
    if (p4 == 2931)
        return asset(16, true);
    if (p3 == 238)
        return asset(17, false);
    if (in(p3, {261, 266}))
        return asset(20, false);
    if (in(p4, {2961, 2966}))
        return asset(20, true);
    if (in(p3, {267, 268}))
        return asset(21, false);
    if (in(p4, {2967, 2968}))
        return asset(21, true);
    if (in(p3, {271, 272, 273}) || p5 == 27682)
        return asset(22, false);
    if (in(p4, {2971, 2972, 2973}))
        return asset(22, true);
    if (p3 == 274 || p5 == 27684)
        return asset(23, false);
    if (p4 == 2974)
        return asset(23, true);
    if (p3 == 275 || p4 == 2761 || in(p5, {27685, 27688}))
        return asset(24, false);
    if (in(p4, {2975, 2976}))
        return asset(24, true);
    if (in(p2, {31, 32}))
        return asset(27, false);
    if (in(p3, {391, 392}))
        return asset(27, true);
    if (p2 == 33)
        return asset(28, false);
    if (p3 == 393)
        return asset(28, true);
    if (p2 == 34)
        return asset(29, false);
    if (p3 == 394)
        return asset(29, true);
    if (p2 == 35)
        return asset(30, false);
    if (p3 == 395)
        return asset(30, true);
    if (p2 == 37)
        return asset(31, false);
    if (p3 == 397)
        return asset(31, true);
    if (p4 == 4091)
        return asset(32, false);
    if (in(p3, {411, 413, 416, 417, 418}))
        return asset(34, false);
    if (p3 == 491)
        return asset(34, true);
    if ((p3 == 443 && d) || in(p4, {4096, 4097, 4098}) || p3 == 425 || p4 == 4287 || p4 == 4387 ||
        p3 == 441 || (p3 == 444 && d) || in(p4, {4452, 4456, 4487}) || in(p5, {44581, 44582}) ||
        (p3 == 451 && d) || (p3 == 455 && d) || (p3 == 456 && d && p4 != 4562) ||
        (p3 == 458 && d) || in(p3, {462, 465}) || (p3 == 467 && d) || p4 == 4687 ||
        (p3 == 478 && d))
        return asset(35, false);
    if (in(p3, {495, 496}))
        return asset(35, true);
    if (p4 == 4562)
        return asset(36, false);
    if (in(p2, {50, 52}))
        return asset(38, false);
    if (p2 == 59)
        return asset(38, true);
    if (p2 == 51 && d && p4 != 5186 && p3 != 519)
        return asset(39, false);
    if (in(p2, {53, 54}))
        return asset(39, false);
    if (p3 == 486)
        return asset(40, false);
    if (p3 == 481)
        return asset(42, false);
    if (p3 == 169)
        return asset(43, false);
    if (p3 == 476)
        return asset(44, false);
    if (p5 == 44586)
        return asset(35, false);
    if (p3 == 471 && d)
        return asset(35, false);
    // Liabilities.
    if (in(p3, {101, 108}))
        return liability(2);
    if (p3 == 104)
        return liability(3);
    if (p3 == 105)
        return liability(4);
    if (p4 == 1061)
        return liability(5);
    if (p4 == 1063)
        return liability(6);
    if (in(p4, {1062, 1064}))
        return liability(7);
    if (p4 == 1068)
        return liability(8);
    if (p2 == 11)
        return liability(9);
    if (p2 == 12 || p1 == 6 || p1 == 7)
        return liability(10);
    if (p2 == 13)
        return liability(11);
    if (p2 == 14)
        return liability(12);
    if (p4 == 1671)
        return liability(14);
    if (p4 == 1674)
        return liability(15);
    if (p3 == 151)
        return liability(17);
    if (p2 == 15)
        return liability(18);
    if (p3 == 161 || p5 == 16881)
        return liability(20);
    if (p3 == 163 || p5 == 16883)
        return liability(21);
    if ((p3 == 512 && c) || p3 == 164 || p5 == 16884 || (p3 == 514 && c) || (p3 == 517 && c))
        return liability(22);
    if (p4 == 5186)
        return liability(22);
    if (p3 == 519)
        return liability(22);
    if (p2 == 45 && c && p3 != 457)
        return liability(23);
    if (in(p3, {165, 166}))
        return liability(23);
    if (p4 == 1675)
        return liability(23);
    if (p3 == 168)
        return liability(23);
    if (p2 == 17)
        return liability(23);
    if (p3 == 426)
        return liability(23);
    if (p4 == 4191)
        return liability(24);
    if (in(p3, {401, 403}) || in(p4, {4081, 4088}))
        return liability(25);
    if ((p3 == 443 && c) || in(p3, {421, 422, 424, 427}) || in(p4, {4282, 4284, 4286}) ||
        (p2 == 43 && p4 != 4387) || p3 == 442 || (p3 == 444 && c))
        return liability(26);
    if (in(p4, {4455, 4457}) || in(p5, {44584, 44587}) || in(p3, {446, 447}) ||
        in(p4, {4482, 4486}) || p3 == 457)
        return liability(26);
    if (in(p3, {269, 279, 404, 405}) || p4 == 4084)
        return liability(27);
    if ((p3 == 467 && c) || in(p4, {4196, 4197, 4198}) || p3 == 464 || p4 == 4686 ||
        (p3 == 478 && c))
        return liability(28);
    if (p3 == 509)
        return liability(28);
    if (p3 == 487)
        return liability(29);
    if (p3 == 477)
        return liability(31);
    if (p3 == 471 && c)
        return liability(28);
    if (p4 == 4089)
        return liability(25);
    return {};
}

IncomePlacement placeOnIncomeStatement(const QString& account) {
    const auto p = accountPrefixes(account);
    const qint64 p2 = p[1], p3 = p[2], p4 = p[3];
    auto g1 = [](int row, bool sign) { return IncomePlacement{1, row, sign}; };
    auto g2 = [](int row, bool sign) { return IncomePlacement{2, row, sign}; };
    if (in(p3, {707, 708}) || p4 == 7097)
        return g1(3, true);
    if (p2 == 70)
        return g1(4, true);
    if (p2 == 71)
        return g1(7, true);
    if (in(p2, {72, 73}))
        return g1(8, true);
    if (p2 == 74)
        return g1(9, true);
    if (in(p3, {781, 791}))
        return g1(10, true);
    if (p2 == 75 && p3 != 755)
        return g1(11, true);
    if (p3 == 607 || in(p4, {6087, 6097}))
        return g1(13, false);
    if (p4 == 6037)
        return g1(14, false);
    if (in(p3, {601, 602}) || in(p4, {6081, 6082, 6090, 6091, 6092}))
        return g1(15, false);
    if (in(p4, {6031, 6032}))
        return g1(16, false);
    if (in(p3, {604, 605, 606}) || in(p4, {6084, 6085, 6086, 6094, 6095, 6096}) || in(p2, {61, 62}))
        return g1(17, false);
    if (p2 == 63)
        return g1(18, false);
    if (in(p3, {641, 644, 648}))
        return g1(19, false);
    if (in(p3, {645, 646, 647}))
        return g1(20, false);
    if (in(p4, {6811, 6812}))
        return g1(21, false);
    if (p4 == 6816)
        return g1(22, false);
    if (p4 == 6817)
        return g1(23, false);
    if (p4 == 6815)
        return g1(24, false);
    if (p2 == 65 && p3 != 655)
        return g1(25, false);
    if (p3 == 755)
        return g1(28, true);
    if (p3 == 655)
        return g1(29, false);
    if (p3 == 761)
        return g1(30, true);
    if (p3 == 762)
        return g1(31, true);
    if (in(p3, {763, 764, 765, 768}))
        return g1(32, true);
    if (in(p3, {786, 796}))
        return g1(33, true);
    if (p3 == 766)
        return g1(34, true);
    if (p3 == 767)
        return g1(35, true);
    if (p3 == 686)
        return g1(37, false);
    if (in(p3, {661, 664, 665, 668}))
        return g1(38, false);
    if (p3 == 666)
        return g1(39, false);
    if (p3 == 667)
        return g1(40, false);
    if (p3 == 771)
        return g2(2, true);
    if (in(p3, {775, 777, 778}))
        return g2(3, true);
    if (p3 == 787)
        return g2(4, true);
    if (p3 == 671)
        return g2(6, false);
    if (in(p3, {675, 678}))
        return g2(7, false);
    if (p3 == 687)
        return g2(8, false);
    if (p3 == 691)
        return g2(11, false);
    if (in(p3, {689, 695, 697, 698, 699, 789}))
        return g2(12, false);
    return {};
}

QString wholeAmountText(Money amount) {
    const Money rounded = amount.rounded(0);
    if (rounded == Money())
        return {};
    return core::formatInteger(rounded.raw() / Money::kScale);
}

BalanceSheet buildBalanceSheet(data::Connection& conn, const AccountingFolder& folder,
                               const StatementRequest& request) {
    BalanceSheet sheet;
    sheet.assets = assetsGrid();
    sheet.liabilities = liabilitiesGrid();
    const Years years = readYears(conn, folder, request);
    sheet.empty = years.current.empty() && years.previous.empty();
    sheet.previousYear = folder.previousYear;
    for (int pass = 0; pass < 2; ++pass) {
        const auto& balances = pass == 0 ? years.current : years.previous;
        for (const AccountBalance& b : balances) {
            const Placement place = placeOnBalanceSheet(b.account, b.balance);
            if (!place.placed()) {
                sheet.unplaced.push_back({b.account, b.balance, pass == 1});
                continue;
            }
            if (place.assets)
                sheet.assets.line(place.row)->add(place.column + (pass == 0 ? 0 : 3), b.balance);
            else
                sheet.liabilities.line(place.row)->add(pass == 0 ? 2 : 3, -b.balance);
        }
    }
    StatementGrid& a = sheet.assets;
    for (StatementLine& l : a.lines)
        if (l.style != S::Total)
            for (int col : {3, 6})
                if (l.at(col) != Money())
                    l.put(col, -l.at(col));
    for (int col : {2, 3, 5, 6}) {
        a.line(25)->put(col, sumRows(a, 5, 24, col));
        a.line(41)->put(col, sumRows(a, 27, 40, col));
        a.line(45)->put(col, a.at(3, col) + a.at(25, col) + a.at(41, col) + a.at(42, col) +
                                 a.at(43, col) + a.at(44, col));
    }
    for (StatementLine& l : a.lines) {
        if (l.at(2) != Money() || l.at(3) != Money())
            l.put(4, l.at(2) - l.at(3));
        if (l.at(5) != Money() || l.at(6) != Money())
            l.put(7, l.at(5) - l.at(6));
    }
    StatementGrid& p = sheet.liabilities;
    for (int col : {2, 3}) {
        p.line(13)->put(col, sumRows(p, 2, 12, col));
        p.line(16)->put(col, p.at(14, col) + p.at(15, col));
        p.line(19)->put(col, p.at(17, col) + p.at(18, col));
        p.line(30)->put(col, sumRows(p, 20, 29, col));
        p.line(32)->put(
            col, p.at(13, col) + p.at(16, col) + p.at(19, col) + p.at(30, col) + p.at(31, col));
    }
    sheet.totalAssets = a.at(45, 4);
    sheet.totalLiabilities = p.at(32, 2);
    sheet.checks.push_back(
        {QStringLiteral("Total actif = Total passif"), sheet.totalAssets, sheet.totalLiabilities});
    Money classTwelve;
    for (const AccountBalance& b : years.current)
        if (b.account.startsWith(QStringLiteral("12")))
            classTwelve -= b.balance;
    sheet.checks.push_back({QStringLiteral("Résultat de l'exercice = Σ classe 7 − Σ classe 6"),
                            p.at(10, 2) - classTwelve, classResult(years.current)});
    return sheet;
}

IncomeStatement buildIncomeStatement(data::Connection& conn, const AccountingFolder& folder,
                                     const StatementRequest& request) {
    IncomeStatement s;
    s.operating = operatingGrid();
    s.exceptional = exceptionalGrid();
    const Years years = readYears(conn, folder, request);
    s.empty = years.current.empty() && years.previous.empty();
    s.previousYear = folder.previousYear;
    for (int pass = 0; pass < 2; ++pass) {
        const auto& balances = pass == 0 ? years.current : years.previous;
        for (const AccountBalance& b : balances) {
            const IncomePlacement place = placeOnIncomeStatement(b.account);
            if (place.grid == 0) {
                const QChar first = b.account.isEmpty() ? QChar() : b.account.at(0);
                // Only the management accounts belong on this statement: the others are the
                // balance sheet's and are not reported missing here.
                if (first == QLatin1Char('6') || first == QLatin1Char('7'))
                    s.unplaced.push_back({b.account, b.balance, pass == 1});
                continue;
            }
            const Money amount = place.signChanged ? -b.balance : b.balance;
            if (place.grid == 1)
                s.operating.line(place.row)->add(pass == 0 ? 4 : 5, amount);
            else
                s.exceptional.line(place.row)->add(pass == 0 ? 2 : 3, amount);
        }
    }
    StatementGrid& g = s.operating;
    StatementGrid& e = s.exceptional;
    for (int pass = 0; pass < 2; ++pass) {
        const int col = pass == 0 ? 4 : 5;
        const int ecol = pass == 0 ? 2 : 3;
        g.line(12)->put(col, sumRows(g, 3, 11, col));
        g.line(26)->put(col, sumRows(g, 13, 25, col));
        g.line(27)->put(col, g.at(12, col) - g.at(26, col));
        g.line(36)->put(col, sumRows(g, 30, 35, col));
        g.line(41)->put(col, sumRows(g, 37, 40, col));
        g.line(42)->put(col, g.at(36, col) - g.at(41, col));
        g.line(43)->put(col, g.at(12, col) - g.at(26, col) + g.at(28, col) - g.at(29, col) +
                                 g.at(36, col) - g.at(41, col));
        e.line(5)->put(ecol, sumRows(e, 2, 4, ecol));
        e.line(9)->put(ecol, sumRows(e, 6, 8, ecol));
        e.line(10)->put(ecol, e.at(5, ecol) - e.at(9, ecol));
        e.line(13)->put(ecol, g.at(12, col) + g.at(28, col) + g.at(36, col) + e.at(5, ecol));
        e.line(14)->put(ecol, g.at(26, col) + g.at(29, col) + g.at(41, col) + e.at(9, ecol) +
                                  e.at(11, ecol) + e.at(12, ecol));
        e.line(15)->put(ecol, e.at(13, ecol) - e.at(14, ecol));
    }
    s.result = e.at(15, 2);
    const Money expected = classResult(years.current);
    s.checks.push_back(
        {QStringLiteral("Bénéfice ou perte = Σ classe 7 − Σ classe 6"), s.result, expected});
    // The balance sheet's result line takes every account of classes 6 and 7 (and 12).
    Money sheetResult = expected;
    for (const AccountBalance& b : years.current)
        if (b.account.startsWith(QStringLiteral("12")))
            sheetResult -= b.balance;
    s.checks.push_back({QStringLiteral("Bénéfice ou perte = Résultat de l'exercice du bilan"),
                        s.result, sheetResult});
    return s;
}

}  // namespace qm::accounting::reports
