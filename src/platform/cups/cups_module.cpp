// The print service as a module of its own, so that the program loads libcups and what it drags
// in only when printing is first used (LazyPrinterService).
#include "platform/cups/cups_printer_service.h"

extern "C" PrinterService *pramoMakePrinterService3()
{
    return new CupsPrinterService();
}
