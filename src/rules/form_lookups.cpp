#include "rules/form_lookups.h"

#include <cmath>

#include "core/text.h"

namespace qm::rules {

QString findFormByHwnd(const QList<OpenForm>& forms, qint32 handle) {
    for (qsizetype i = forms.size() - 1; i >= 1; --i)
        if (forms[i].handle == handle)
            return forms[i].name;
    return QStringLiteral("frmLogo");
}

int previousFormId(const QList<OpenForm>& forms, int currentId, int defaultId) {
    for (qsizetype i = forms.size() - 1; i >= 1; --i) {
        if (forms[i].caption.isEmpty())
            continue;
        const int id = int(std::llround(core::leadingNumber(forms[i].tag)));
        if (id != 0 && id != currentId)
            return id;
    }
    return defaultId;
}

int findItemIndexByCaption(const PanelItems& panel, const QString& text) {
    for (int i = 1; i <= panel.count(); ++i) {
        if (panel.keyAt(i).isEmpty())
            continue;
        if (core::trimSpaces(panel.captionAt(i)) == text)
            return i;
    }
    return 0;
}

std::optional<DropDownEntry> findDropDownEntryByValue(const QString& value,
                                                      const QList<DropDownEntry>& entries) {
    for (const DropDownEntry& e : entries)
        if (e.caption == value)
            return e;
    return std::nullopt;
}

std::optional<DropDownEntry> findDropDownEntryByValue(PanelItems& panel, const QString& key) {
    const data::FieldSource& item = requireItem(panel, key);
    return findDropDownEntryByValue(item.text(), panel.entries(key));
}

bool isGridComponentReady() {
    return true;
}

bool formHasControl(const OpenForm& form, const QString& control) {
    return form.controls.contains(control);
}

}  // namespace qm::rules
