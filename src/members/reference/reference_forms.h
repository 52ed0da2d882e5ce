#pragma once

#include <QList>
#include <memory>

#include "members/reference/lookup_table_form.h"

namespace qm::members {

// The look-up windows of the navigator group "Tables", by navigator id: 5002 outside bodies,
// 5003 fiscal reference years, 5005 spouse situations, 5006 child situations, 5007
// dependent-children categories.
QList<int> referenceFormIds();
// The window's form, not started; null for another id.
std::unique_ptr<LookupTableForm> makeReferenceForm(int navigatorId, data::Connection& conn,
                                                   core::Services services);

}  // namespace qm::members
