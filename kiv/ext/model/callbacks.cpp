// The callback lists: one node chain per list, walked with the removal rule of callbacks.h.
//
// Walks nest when a callback reaches back into the program (a memory hook that reads target
// memory fires the hooks again); only the outermost walk of a list frees removed nodes, so an
// outer walk never holds a freed node.
#include "kiv/ext/model/callbacks.h"

#include <array>

namespace kiv::ext {

namespace {

struct Node {
  std::unique_ptr<Node> next;
  std::uint32_t handle = 0;
  std::uintptr_t owner = 0;
  bool removed = false;
  // Per-instruction nodes.
  bool hasparameter = false;
  std::uint32_t parameter = 0;
  // Memory hooks.
  std::uint32_t start = 0, end = 0, user = 0, flags = 0;
  AnyFunction function = nullptr;
};

struct Chain {
  std::unique_ptr<Node> head;
  int depth = 0;  // walks of this chain in progress

  Node& push() {
    auto node = std::make_unique<Node>();
    node->next = std::move(head);
    head = std::move(node);
    return *head;
  }

  // Calls `call` on each live node, newest first; frees removed nodes when outermost.
  template <class Call>
  void walk(Call call) {
    ++depth;
    std::unique_ptr<Node>* at = &head;
    while (*at) {
      Node* node = at->get();
      if (node->removed && depth == 1) {
        *at = std::move(node->next);
        continue;
      }
      if (!node->removed) call(*node);
      at = &node->next;
    }
    --depth;
  }

  void sweepfree() {
    if (depth != 0) return;
    std::unique_ptr<Node>* at = &head;
    while (*at) {
      if ((*at)->removed) *at = std::move((*at)->next);
      else at = &(*at)->next;
    }
  }

  Node* find(std::uint32_t handle) {
    for (Node* n = head.get(); n; n = n->next.get())
      if (n->handle == handle) return n;
    return nullptr;
  }

  ~Chain() {
    // Iterative, so a long chain does not recurse through unique_ptr destructors.
    while (head) head = std::move(head->next);
  }
};

}  // namespace

struct Callbacks::Lists {
  Chain cb, hooks;
  std::array<Chain, static_cast<std::size_t>(Plain::count)> plain;
  std::uint32_t lasthandle = 0;
  std::uintptr_t owner = 0;

  Node& add(Chain& chain) {
    Node& node = chain.push();
    if (++lasthandle == 0) ++lasthandle;  // 0 is never a handle
    node.handle = lasthandle;
    node.owner = owner;
    return node;
  }
  Chain& of(Plain list) { return plain[static_cast<std::size_t>(list)]; }

  template <class Each>
  void forall(Each each) {
    each(cb);
    each(hooks);
    for (Chain& c : plain) each(c);
  }
};

Callbacks::Callbacks() : lists(std::make_unique<Lists>()) {}
Callbacks::~Callbacks() = default;

std::uint32_t Callbacks::registercb(CycleFunction function) {
  Node& node = lists->add(lists->cb);
  node.function = reinterpret_cast<AnyFunction>(function);
  return node.handle;
}

std::uint32_t Callbacks::registercbparam(CycleParamFunction function, std::uint32_t parameter) {
  Node& node = lists->add(lists->cb);
  node.function = reinterpret_cast<AnyFunction>(function);
  node.hasparameter = true;
  node.parameter = parameter;
  return node.handle;
}

void Callbacks::unregistercb(std::uint32_t handle) {
  if (Node* node = lists->cb.find(handle)) node->removed = true;
}

std::uint32_t Callbacks::registermemhook(std::uint32_t start, std::uint32_t length, std::uint32_t flags,
                                         std::uint32_t user, MemHookFunction function) {
  Node& node = lists->add(lists->hooks);
  node.start = start;
  node.end = start + length;
  node.flags = flags;
  node.user = user;
  node.function = reinterpret_cast<AnyFunction>(function);
  return node.handle;
}

void Callbacks::unregistermemhook(std::uint32_t handle) {
  if (Node* node = lists->hooks.find(handle)) node->removed = true;
}

std::uint32_t Callbacks::registerplain(Plain list, AnyFunction function) {
  Node& node = lists->add(lists->of(list));
  node.function = function;
  return node.handle;
}

void Callbacks::unregisterplain(Plain list) {
  for (Node* n = lists->of(list).head.get(); n; n = n->next.get()) n->removed = true;
}

void Callbacks::firecb(std::uint32_t cycles) {
  lists->cb.walk([cycles](Node& n) {
    if (n.hasparameter) reinterpret_cast<CycleParamFunction>(n.function)(cycles, n.parameter);
    else reinterpret_cast<CycleFunction>(n.function)(cycles);
  });
}

// Only the access's own address is tested; a hook whose start equals its end watches all.
void Callbacks::firememhooks(std::uint32_t address, std::uint32_t kind, std::uint32_t size) {
  lists->hooks.walk([=](Node& n) {
    if ((n.flags & kind) == 0) return;
    if (n.start != n.end && (address < n.start || address >= n.end)) return;
    reinterpret_cast<MemHookFunction>(n.function)(address, size, kind, n.user);
  });
}

namespace {
void firevalue(Chain& chain, std::uint32_t value) {
  chain.walk([value](Node& n) { reinterpret_cast<ValueFunction>(n.function)(value); });
}
void firenamed(Chain& chain, const char* name, std::uint32_t value) {
  chain.walk([=](Node& n) { reinterpret_cast<NameFunction>(n.function)(name, value); });
}
}  // namespace

void Callbacks::fireevent(std::uint32_t number) { firevalue(lists->of(Plain::event), number & 0xFFFF); }
void Callbacks::fireload(const char* name, std::uint32_t phase) { firenamed(lists->of(Plain::load), name, phase); }
void Callbacks::firereset() { firevalue(lists->of(Plain::reset), 0); }
void Callbacks::firesession(const char* name, std::uint32_t loaded) {
  firenamed(lists->of(Plain::session), name, loaded);
}
void Callbacks::firestatus(bool running) { firevalue(lists->of(Plain::status), running ? 1 : 0); }
void Callbacks::fireupdate(std::uint32_t kind) { firevalue(lists->of(Plain::update), kind); }

void Callbacks::setowner(std::uintptr_t owner) { lists->owner = owner; }

void Callbacks::dropowner(std::uintptr_t owner) {
  if (owner == 0) return;
  lists->forall([owner](Chain& c) {
    for (Node* n = c.head.get(); n; n = n->next.get())
      if (n->owner == owner) n->removed = true;
    c.sweepfree();
  });
}

std::size_t Callbacks::nodecount() const {
  std::size_t count = 0;
  lists->forall([&count](Chain& c) {
    for (Node* n = c.head.get(); n; n = n->next.get()) ++count;
  });
  return count;
}

}  // namespace kiv::ext
