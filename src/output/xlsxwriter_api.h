#pragma once

#include <xlsxwriter.h>

namespace qm::output {

// The functions of libxlsxwriter we call. The library zips its workbook with the system's
// minizip, whose function names QuaZip (also in this process) exports too: bound in the
// program's namespace, the workbook's zip calls would land in QuaZip and crash. So the library
// is loaded a second time in a link namespace of its own (dlmopen), where it finds its own
// minizip; the linked copy is the fallback when that is not possible.
struct XlsxWriterApi {
    decltype(&::workbook_new) workbookNew;
    decltype(&::workbook_new_opt) workbookNewOpt;  // constant memory: rows written in order
    decltype(&::workbook_add_worksheet) addWorksheet;
    decltype(&::workbook_add_format) addFormat;
    decltype(&::workbook_close) workbookClose;
    decltype(&::format_set_bold) setBold;
    decltype(&::format_set_num_format) setNumFormat;
    decltype(&::format_set_bg_color) setBgColor;
    decltype(&::format_set_pattern) setPattern;
    decltype(&::format_set_align) setAlign;
    decltype(&::worksheet_set_column) setColumn;
    decltype(&::worksheet_write_string) writeString;
    decltype(&::worksheet_write_number) writeNumber;
    decltype(&::worksheet_write_boolean) writeBoolean;
    decltype(&::worksheet_write_datetime) writeDatetime;
    decltype(&::worksheet_freeze_panes) freezePanes;
    decltype(&::lxw_strerror) strerror;
    bool isolated = false;  // loaded in its own namespace

    static const XlsxWriterApi& get();
};

}  // namespace qm::output
