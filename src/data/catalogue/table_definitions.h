#pragma once

#include "data/catalogue/table_def.h"

// One definition per table, in the order the schema upgrade visits them. A registration table and
// its audit copy (`_log`) share one definition; `auditCopy` selects the copy.
namespace qm::data {

TableDef defineTable_COMMISSIONS();
TableDef defineTable_LICENCE();
TableDef defineTable_LC_numeros();
TableDef defineTable_LOCKED();
TableDef defineTable_ORGANISMES();
TableDef defineTable_MODES_reglement();
TableDef defineTable_PIECES();
TableDef defineTable_REFERENCES_ir();
TableDef defineTable_SAISONS();
TableDef defineTable_UTILISATEURS();
TableDef defineTable_VBA();
TableDef defineTable_OPTIONS();
TableDef defineTable_OD();
TableDef defineTable_CONJOINTS();
TableDef defineTable_CONJOINTS_situation();
TableDef defineTable_ENFANTS();
TableDef defineTable_ENFANTS_a_charge();
TableDef defineTable_ENFANTS_situation();
TableDef defineTable_REVENUS();
TableDef defineTable_ABONNEMENTS();
TableDef defineTable_ABONNEMENTS_tarif();
TableDef defineTable_ACD();
TableDef defineTable_ACTIVITES(bool auditCopy);
TableDef defineTable_ACTIVITES_participants(bool auditCopy);
TableDef defineTable_ACTIVITES_details(bool auditCopy);
TableDef defineTable_ACTIVITES_reglements(bool auditCopy);
TableDef defineTable_ACTIVITES_organismes(bool auditCopy);
TableDef defineTable_ACTIVITES_articles();
TableDef defineTable_ANCV();
TableDef defineTable_ARTICLES();
TableDef defineTable_BAFA();
TableDef defineTable_BILLETTERIES();
TableDef defineTable_BILLETTERIES_tickets();
TableDef defineTable_BONSACHAT();
TableDef defineTable_CAERES();
TableDef defineTable_CAISSES();
TableDef defineTable_CD();
TableDef defineTable_CINEMAS();
TableDef defineTable_CONCIERGERIE();
TableDef defineTable_FACTURATIONS();
TableDef defineTable_LOCATIONS();
TableDef defineTable_LS();
TableDef defineTable_MA();
TableDef defineTable_MA2();
TableDef defineTable_MEDIA_articles();
TableDef defineTable_MEDIA_parametres();
TableDef defineTable_MEDIA_tarifs();
TableDef defineTable_MUTUELLES();
TableDef defineTable_MUTUELLES_tarif();
TableDef defineTable_PHOTOS();
TableDef defineTable_PISCINES();
TableDef defineTable_PRETS();
TableDef defineTable_REMBTS();
TableDef defineTable_RESTAURANTS();
TableDef defineTable_RESTAURANTS_pointage();
TableDef defineTable_SE();
TableDef defineTable_SF();
TableDef defineTable_SJ();
TableDef defineTable_SPECTACLES();
TableDef defineTable_VE();
TableDef defineTable_VEHICULES();
TableDef defineTable_VF_formules();
TableDef defineTable_VF_grille();
TableDef defineTable_VF_grilles();
TableDef defineTable_VF_plafonds();
TableDef defineTable_VOYAGES();
TableDef defineTable_VOYAGES_tarif();
TableDef defineTable_VOYAGES_tarif2();
TableDef defineTable_BSPECTACLES();
TableDef defineTable_BSPECTACLES_tarif();
TableDef defineTable_BSPECTACLES_achat();
TableDef defineTable_PARTNERJOUET();
TableDef defineTable_BRICOLAGE();
TableDef defineTable_DOSSIERS();
TableDef defineTable_LOCKED_Compta();

}  // namespace qm::data
