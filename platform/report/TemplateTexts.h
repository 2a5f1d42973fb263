#pragma once
// Every text of a template laid out against given values without walking any data set: the
// check that no template cuts or leaves out a line of its longest realistic texts, run over all
// templates at once (tests/report), so that a new template cannot drop a line unnoticed.
#include "platform/report/PageModel.h"

namespace report {

// Every text object, character box and table cell of every page design, shown or hidden, with
// the text that evaluating it in `values` gives (code-set texts as they are), placed as a
// preparation places it: stretching texts and table rows grow, boxes lower than their font grow
// within their band. One sheet per page design, its bands one under the other. Errors of
// `values` (a field it does not know) pass through.
Document placeEveryText(const Template& t, EvalContext& values);

} // namespace report
