#include "tags/loomtree.h"

#include <utility>

#include "core/error.h"

namespace scrivlet {
namespace {

LoomtreeFactory& installed() {
  static LoomtreeFactory factory;
  return factory;
}

template <class Made>
Made madeOrThrow(Made made) {
  if (!made) throw cannotCreateObjectError();
  return made;
}

}  // namespace

void setLoomtreeFactory(LoomtreeFactory factory) { installed() = std::move(factory); }

std::unique_ptr<LoomtreeParser> createLoomtreeParser() {
  if (!installed().createParser) throw cannotCreateObjectError();
  return madeOrThrow(installed().createParser());
}

std::shared_ptr<LoomtreeNode> createLoomtreeNode() {
  if (!installed().createNode) throw cannotCreateObjectError();
  return madeOrThrow(installed().createNode());
}

}  // namespace scrivlet
