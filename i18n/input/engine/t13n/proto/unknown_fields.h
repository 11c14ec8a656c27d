// Dropping the unknown fields of a parsed data-file message.
//
// The lite runtime keeps the bytes of fields it does not know (unknown field
// numbers, known numbers with a foreign wire type, enum values outside their
// enum) and writes them out again on serialisation. The stored formats treat
// such fields as skipped: a message that is parsed, changed and written back
// must not carry them along. These functions forget them in the message and
// in every message nested in it.

#ifndef I18N_INPUT_ENGINE_T13N_PROTO_UNKNOWN_FIELDS_H_
#define I18N_INPUT_ENGINE_T13N_PROTO_UNKNOWN_FIELDS_H_

#include "i18n/input/engine/t13n/proto/alphabet.pb.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "i18n/input/engine/t13n/proto/segment_mappings.pb.h"
#include "i18n/input/engine/t13n/proto/soundex_rule.pb.h"

namespace i18n_input {
namespace engine {
namespace t13n {

void DiscardUnknownFields(Alphabet* message);
void DiscardUnknownFields(T13NRuleSetProto* message);
void DiscardUnknownFields(SegmentMappingsTableProto* message);
void DiscardUnknownFields(SoundexRuleProto* message);

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_PROTO_UNKNOWN_FIELDS_H_
