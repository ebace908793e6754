#include "app/startup.h"

#include "app/Varrow.h"
#include "framework/application.h"

int RunVarrow() {
    return Application->Execute("Varrow", [] { Application->CreateForm<TfrmVarrow>(); });
}
