#pragma once
// The forms of the six list windows, as control tables: the TK25 sheet lists and the place lists
// by state, by administrative district and by county.

#include "lists/frame/list_form.h"

namespace bx::lists {

const ListFormSpec& DTATK25LISTELAND_UI();
const ListFormSpec& DTATK25LISTEREGBEZ_UI();
const ListFormSpec& DTATK25LISTEKREIS_UI();
const ListFormSpec& DTAORTSLISTELAND_UI();
const ListFormSpec& DTAORTSLISTEREGBEZ_UI();
const ListFormSpec& DTAORTSLISTEKREIS_UI();

}  // namespace bx::lists
