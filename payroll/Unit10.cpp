/*
 * Builds the evaluation window on the shared evaluation form with the four-criteria marks and its
 * report template, then sets up its widgets and binds them.
 */
#include "payroll/Unit10.h"

#include "ui_Unit10.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

TForm10* Form10 = nullptr;

static void initPayrollResources()
{
    Q_INIT_RESOURCE(payroll_reports);
}

namespace {
QString evaluationTemplate()
{
    initPayrollResources();
    return u":/payroll/Unit10_frxReport1.xml"_s;
}
} // namespace

TForm10::TForm10(QWidget* parent)
    : EvaluationForm(payroll::marks::fourCriteria(), evaluationTemplate(), parent),
      form(std::make_unique<Ui::TForm10>())
{
    form->setupUi(this);
    setObjectName(u"Form10"_s);
    bindControls();
}

TForm10::~TForm10() = default;
