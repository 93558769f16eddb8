#include "toolkit/json_writer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace toolkit {

namespace TRANSIT_TEST_FILE {

// Written by hand from RFC 8259: nesting, commas, empty containers, the
// escapes, and reals with the fewest digits of their double.
TEST(JsonWriterTest, NestedValuesAsAScriptReadsThem) {
  OutputStream out{.Fd = MemoryOutput, .Buffer = {}, .Error = 0};
  JsonWriter json;
  json.Out = &out;
  JsonOpen(json, '{');
  JsonName(json, "name");
  JsonText(json, "Smith, \"J.\"\\\n\x01 Zürich");
  JsonName(json, "au");
  JsonReal(json, 23466.25L);
  JsonName(json, "pi");
  JsonReal(json, 8.79L);  // 8.79 as a long double is not 8.79 as a double: shown as the double's
  JsonName(json, "undefined");
  JsonReal(json, std::numeric_limits<long double>::quiet_NaN());
  JsonName(json, "counts");
  JsonOpen(json, '[');
  JsonCount(json, 0);
  JsonCount(json, 18446744073709551615u);
  JsonBool(json, true);
  JsonNull(json);
  JsonClose(json, ']');
  JsonName(json, "empty");
  JsonOpen(json, '{');
  JsonClose(json, '}');
  JsonName(json, "rows");
  JsonOpen(json, '[');
  JsonOpen(json, '{');
  JsonName(json, "line");
  JsonCount(json, 7);
  JsonClose(json, '}');
  JsonClose(json, ']');
  JsonClose(json, '}');
  EXPECT_EQ(out.Buffer,
            "{\n"
            "  \"name\": \"Smith, \\\"J.\\\"\\\\\\n\\u0001 Zürich\",\n"
            "  \"au\": 23466.25,\n"
            "  \"pi\": 8.79,\n"
            "  \"undefined\": null,\n"
            "  \"counts\": [\n"
            "    0,\n"
            "    18446744073709551615,\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"empty\": {},\n"
            "  \"rows\": [\n"
            "    {\n"
            "      \"line\": 7\n"
            "    }\n"
            "  ]\n"
            "}\n");
  EXPECT_EQ(JsonQuoted("\t\r\x1f"), "\"\\t\\r\\u001f\"");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace toolkit
