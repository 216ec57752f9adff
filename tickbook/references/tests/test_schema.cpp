// The schema scripts of the reference tables shipped in tickbook/schema/.
#include "staffdesk/records/tests/schema_files.h"
#include "tickbook/references/referenceschema.h"

TEST(ReferenceSchema, ShippedScriptsMatchTheColumnLists) {
    schematest::ExpectShippedScripts(schematest::SchemaFolder(KIV_TEST_DATA),
                                     "The tables of the work orders.", tickbook::ReferenceTables());
}
