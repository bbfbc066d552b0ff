#pragma once

// Lends the document's import (CJyxDoc::LoadImportObjects) the two
// importers: the previous generation's site files (CPimImport) and the
// junction-design program's data export (CILinsigImport). The program calls
// it once at start-up; so does any test that imports a whole file.
void RegisterDocumentImporters();
