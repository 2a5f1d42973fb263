/*
 * Builds the evaluation window on the five-criterion layout: the base class gets
 * payroll::marks::fiveCriteria() and the resource template, then the generated form is set up
 * before bindControls finds the shared controls by name.
 */
#include "payroll/Unit9.h"

#include "ui_Unit9.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

TForm9* Form9 = nullptr;

static void initPayrollResources()
{
    Q_INIT_RESOURCE(payroll_reports);
}

namespace {
QString evaluationTemplate()
{
    initPayrollResources();
    return u":/payroll/Unit9_frxReport1.xml"_s;
}
} // namespace

TForm9::TForm9(QWidget* parent)
    : EvaluationForm(payroll::marks::fiveCriteria(), evaluationTemplate(), parent),
      form(std::make_unique<Ui::TForm9>())
{
    form->setupUi(this);
    setObjectName(u"Form9"_s);
    Edit18 = form->Edit18, Edit19 = form->Edit19, Edit20 = form->Edit20, Edit21 = form->Edit21;
    bindControls();
}

TForm9::~TForm9() = default;
