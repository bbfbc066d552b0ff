#pragma once

// Joins the facility objects to the document's section registry and to the
// structure changer, which keep each facility's place in their fixed orders
// but know no facility class. Every program that loads, saves or changes a
// configuration calls this once at start-up, before it makes a document;
// later calls change nothing.
void RegisterFacilities();
