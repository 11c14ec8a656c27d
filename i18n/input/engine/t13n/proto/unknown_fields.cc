// Forgetting the unknown fields kept by the lite runtime, message by message.

#include "i18n/input/engine/t13n/proto/unknown_fields.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Clears one message's own unknown fields without allocating their
// container when there are none.
template <typename M>
void DiscardOwn(M* message) {
  if (!message->unknown_fields().empty()) {
    message->mutable_unknown_fields()->clear();
  }
}

template <typename RepeatedField>
void DiscardAllOwn(RepeatedField* messages) {
  for (auto& m : *messages) DiscardOwn(&m);
}

}  // namespace

void DiscardUnknownFields(Alphabet* message) {
  DiscardOwn(message);
  DiscardAllOwn(message->mutable_character());
  DiscardAllOwn(message->mutable_special_static_mappings());
  DiscardAllOwn(message->mutable_validators());
  DiscardAllOwn(message->mutable_canonical_patterns());
  DiscardAllOwn(message->mutable_normalization_rules());
}

void DiscardUnknownFields(T13NRuleSetProto* message) {
  DiscardOwn(message);
  DiscardAllOwn(message->mutable_rule());
}

void DiscardUnknownFields(SegmentMappingsTableProto* message) {
  DiscardOwn(message);
  for (SegmentMappingsProto& mapping : *message->mutable_segment_mappings()) {
    DiscardOwn(&mapping);
    DiscardAllOwn(mapping.mutable_target_mappings());
  }
}

void DiscardUnknownFields(SoundexRuleProto* message) {
  DiscardOwn(message);
  DiscardAllOwn(message->mutable_soundex_class());
  for (SoundexRuleProto_RuleSet& rule_set : *message->mutable_rule_set()) {
    DiscardOwn(&rule_set);
    DiscardAllOwn(rule_set.mutable_rule());
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
