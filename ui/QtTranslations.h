#pragma once
// The toolkit's own texts in Japanese: the file dialog, its questions and the standard context
// menus come from Qt's translation catalogue, loaded once at start by each program with windows.

namespace kerna::ui {

// Makes Japanese the default locale and loads qtbase_ja from the toolkit's translations folder
// into the running application.
// Returns false when the catalogue is not installed; the toolkit then speaks English.
bool InstallQtTranslations();

}  // namespace kerna::ui
