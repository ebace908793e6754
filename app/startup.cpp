#include "app/startup.h"

#include "app/Varrow.h"
#include "app/started_names.h"
#include "framework/application.h"

int RunVarrow(const std::vector<std::string>& names) {
    return Application->Execute("Varrow", [&names] {
        TfrmVarrow* form = Application->CreateForm<TfrmVarrow>();
        if (!names.empty())
            PostDropOfNames(form->Panel2->WindowHandle(), names);
    });
}
