#include "output/xlsxwriter_api.h"

#include <dlfcn.h>

namespace qm::output {

namespace {

XlsxWriterApi linkedApi() {
    XlsxWriterApi api{};
    api.workbookNew = &::workbook_new;
    api.workbookNewOpt = &::workbook_new_opt;
    api.addWorksheet = &::workbook_add_worksheet;
    api.addFormat = &::workbook_add_format;
    api.workbookClose = &::workbook_close;
    api.setBold = &::format_set_bold;
    api.setNumFormat = &::format_set_num_format;
    api.setBgColor = &::format_set_bg_color;
    api.setPattern = &::format_set_pattern;
    api.setAlign = &::format_set_align;
    api.setColumn = &::worksheet_set_column;
    api.writeString = &::worksheet_write_string;
    api.writeNumber = &::worksheet_write_number;
    api.writeBoolean = &::worksheet_write_boolean;
    api.writeDatetime = &::worksheet_write_datetime;
    api.freezePanes = &::worksheet_freeze_panes;
    api.strerror = &::lxw_strerror;
    return api;
}

template <typename F>
bool resolve(void* handle, const char* name, F& target) {
    void* symbol = dlsym(handle, name);
    if (!symbol)
        return false;
    target = reinterpret_cast<F>(symbol);
    return true;
}

XlsxWriterApi isolatedApi() {
    const XlsxWriterApi linked = linkedApi();
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(linked.workbookNew), &info) || !info.dli_fname)
        return linked;
    // The copy gets a C library of its own, whose environment is a snapshot: the program must not
    // change its environment (setenv) once a workbook has been written.
    void* handle = dlmopen(LM_ID_NEWLM, info.dli_fname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return linked;
    XlsxWriterApi api{};
    const bool ok = resolve(handle, "workbook_new", api.workbookNew) &&
                    resolve(handle, "workbook_new_opt", api.workbookNewOpt) &&
                    resolve(handle, "workbook_add_worksheet", api.addWorksheet) &&
                    resolve(handle, "workbook_add_format", api.addFormat) &&
                    resolve(handle, "workbook_close", api.workbookClose) &&
                    resolve(handle, "format_set_bold", api.setBold) &&
                    resolve(handle, "format_set_num_format", api.setNumFormat) &&
                    resolve(handle, "format_set_bg_color", api.setBgColor) &&
                    resolve(handle, "format_set_pattern", api.setPattern) &&
                    resolve(handle, "format_set_align", api.setAlign) &&
                    resolve(handle, "worksheet_set_column", api.setColumn) &&
                    resolve(handle, "worksheet_write_string", api.writeString) &&
                    resolve(handle, "worksheet_write_number", api.writeNumber) &&
                    resolve(handle, "worksheet_write_boolean", api.writeBoolean) &&
                    resolve(handle, "worksheet_write_datetime", api.writeDatetime) &&
                    resolve(handle, "worksheet_freeze_panes", api.freezePanes) &&
                    resolve(handle, "lxw_strerror", api.strerror);
    if (!ok) {
        dlclose(handle);
        return linked;
    }
    api.isolated = true;
    return api;
}

}  // namespace

const XlsxWriterApi& XlsxWriterApi::get() {
    static const XlsxWriterApi api = isolatedApi();
    return api;
}

}  // namespace qm::output
