#include "SearchFixture.h"
#include "TstStockSearch.h"
void TstStockDocuments::cleanup() {}
void TstStockDocuments::lists_data() {}
void TstStockDocuments::lists() {}
void TstStockDocuments::consumptionDocuments() {}
void TstStockDocuments::supplyDocuments() {}
void TstStockDocuments::invoiceOverTheSummary() {}
void TstStockDocuments::voucherInvoice() {}
void TstStockDocuments::detailedInvoice() {}
void TstStockDocuments::stockCard() {}
