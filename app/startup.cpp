#include "app/startup.h"

#include "app/Varrow.h"
#include "app/digest_list_menu.h"
#include "app/started_names.h"
#include "files/file_names.h"
#include "framework/application.h"

int RunVarrow(const std::vector<std::string>& names,
              const std::vector<std::string>& checksumFiles) {
    return Application->Execute("Varrow", [&names, &checksumFiles] {
        TfrmVarrow* form = Application->CreateForm<TfrmVarrow>();
        if (!names.empty())
            PostDropOfNames(form->Panel2->WindowHandle(), names);
        // Each in a turn of its own, so that one refused as a whole is told and the next goes on.
        for (const std::string& name : checksumFiles) {
            form->PostAction([form, path = ExactPathOfTypedName(name)] {
                VerifyNamedChecksumFile(*form, *form->DigestList, path);
            });
        }
    });
}
