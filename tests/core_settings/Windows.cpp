#include "Windows.h"

#include "core/Unit22.h"
#include "core/Unit24.h"
#include "core/Unit30.h"
#include "core/Unit45.h"
#include "core/Unit46.h"
#include "core/Unit5.h"
#include "core/Unit6.h"

namespace fixture {

namespace {

template <class T>
void destroy(T*& window)
{
    delete window;
    window = nullptr;
}

} // namespace

Windows::Windows()
{
    // In the program's creation order.
    Form5 = new TForm5;
    Form30 = new TForm30;
    Form24 = new TForm24;
    Form6 = new TForm6;
    Form22 = new TForm22;
    Form45 = new TForm45;
    Form46 = new TForm46;
}

Windows::~Windows()
{
    // Form46 first: it may have become a child of Form45 while shown beside it.
    destroy(Form46);
    destroy(Form45);
    destroy(Form22);
    destroy(Form6);
    destroy(Form24);
    destroy(Form30);
    destroy(Form5);
}

} // namespace fixture
