// Tests of util::nvx::PointerVector.

#include "util/nvx/pointer_vector.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// Records its name in a shared log when deleted.
class Tracked {
 public:
  // The log is borrowed and must outlive the object. The tests therefore declare it before the
  // vector, which is destroyed first.
  Tracked(std::vector<std::string>* log, std::string name)
      : log_(log), name_(std::move(name)) {}
  ~Tracked() { log_->push_back(name_); }
  const std::string& name() const { return name_; }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class Base {
 public:
  explicit Base(int* deleted) : deleted_(deleted) {}
  // Must be virtual, because PointerVector<Base> deletes through a Base*. Deleting a Derived
  // raises both counters, its own first.
  virtual ~Base() { ++*deleted_; }

 private:
  int* deleted_;
};
class Derived : public Base {
 public:
  Derived(int* deleted, int* derived_deleted)
      : Base(deleted), derived_deleted_(derived_deleted) {}
  ~Derived() override { ++*derived_deleted_; }

 private:
  int* derived_deleted_;
};

TEST(PointerVectorTest, EraseMiddleDeletesInOrderAndKeepsTheRest) {
  std::vector<std::string> deleted;
  util::nvx::PointerVector<Tracked> v;
  for (const char* n : {"a", "b", "c", "d"}) v.push_back(new Tracked(&deleted, n));
  auto it = v.erase(v.begin() + 1, v.begin() + 3);
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), deleted);
  ASSERT_EQ(2u, v.size());
  EXPECT_EQ("a", v[0]->name());
  EXPECT_EQ("d", v[1]->name());
  // The returned iterator is at the position of the first erased slot, which now holds "d".
  EXPECT_EQ(v.begin() + 1, it);

  // An empty range changes nothing.
  v.erase(v.begin() + 1, v.begin() + 1);
  EXPECT_EQ(2u, v.size());
  EXPECT_EQ(2u, deleted.size());
}

TEST(PointerVectorTest, DestructorDeletesEverythingAndSkipsNulls) {
  std::vector<std::string> deleted;
  {
    // The inner scope runs the vector's destructor before the log is checked.
    util::nvx::PointerVector<Tracked> v;
    v.push_back(new Tracked(&deleted, "x"));
    v.push_back(nullptr);
    v.push_back(new Tracked(&deleted, "y"));
    EXPECT_EQ(nullptr, static_cast<Tracked*>(v[1]));
  }
  EXPECT_EQ((std::vector<std::string>{"x", "y"}), deleted);
}

TEST(PointerVectorTest, SlotIsNullWhileItsObjectIsDeleted) {
  // An object whose destructor looks at the vector sees its own slot empty.
  struct Probe {
    util::nvx::PointerVector<Probe>* owner = nullptr;
    bool* result = nullptr;
    // Reading slot 0 here is valid because erase nulls each slot before deleting its object and
    // shortens the vector only after all deletions.
    ~Probe() { *result = (*owner)[0] == nullptr; }
  };
  // Starts false, so the test also fails if the destructor never runs.
  bool saw_null = false;
  util::nvx::PointerVector<Probe> v;
  Probe* p = new Probe;
  p->owner = &v;
  p->result = &saw_null;
  v.push_back(p);
  v.erase(v.begin(), v.end());
  EXPECT_TRUE(saw_null);
  EXPECT_TRUE(v.empty());
}

TEST(PointerVectorTest, VirtualDeleteAndRawPointerAccess) {
  int deleted = 0;
  int derived_deleted = 0;
  {
    util::nvx::PointerVector<Base> v;
    v.push_back(new Derived(&deleted, &derived_deleted));
    v.push_back(new Base(&deleted));
    Base* raw = v[1];
    EXPECT_EQ(raw, v.back().get());
    int n = 0;
    for (Base* b : v) n += b != nullptr;
    EXPECT_EQ(2, n);

    util::nvx::PointerVector<Base> other;
    // After the swap only other owns the two objects, so v's destructor has nothing left to
    // delete.
    other.swap(v);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(2u, other.size());

    // The slot stays, now null, and deleting the object becomes the test's task.
    Base* kept = other.release(0);
    other.erase(other.begin());  // slot 0 now holds null: nothing deleted
    EXPECT_EQ(0, deleted);
    delete kept;
    EXPECT_EQ(1, derived_deleted);
  }
  // One deletion came from delete kept, the other from other's destructor at the end of the scope.
  EXPECT_EQ(2, deleted);
  EXPECT_EQ(1, derived_deleted);
}

}  // namespace
