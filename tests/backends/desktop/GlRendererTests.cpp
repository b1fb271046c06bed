// The renderer's GPU objects over a fake GL table: a start that fails at any step leaves
// nothing behind, and a release frees everything. No context is needed: the renderer calls
// GL only through `gl`.
#include "backends/desktop/GlApi.h"
#include "backends/desktop/GlRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Desktop;

namespace {

enum class Kind { Shader, Program, Buffer, VertexArray, Texture };

// Names the fake handed out and not yet deleted, and what it is told to get wrong.
struct FakeGlState {
    std::map<GLuint, Kind> live;
    std::map<GLuint, bool> compiled, linked;
    GLuint next = 1;
    int compiles = 0, links = 0;
    int failCompile = 0, failLink = 0; // 1-based; 0 never fails
    GLenum error = GL_NO_ERROR;
    int wrongDeletes = 0; // names that were not live, or not of the kind the call deletes

    GLuint Make(Kind k) {
        live[next] = k;
        return next++;
    }
    void Drop(GLuint name, Kind k) {
        if (name == 0) return; // GL ignores the name 0
        auto it = live.find(name);
        if (it == live.end() || it->second != k) {
            ++wrongDeletes;
            return;
        }
        live.erase(it);
    }
};
FakeGlState g_fake;

void MakeN(GLsizei n, GLuint* names, Kind k) {
    for (GLsizei i = 0; i < n; ++i)
        names[i] = g_fake.Make(k);
}
void DropN(GLsizei n, const GLuint* names, Kind k) {
    for (GLsizei i = 0; i < n; ++i)
        g_fake.Drop(names[i], k);
}

// Just the entry points setting up and freeing the renderer use; any other call would
// crash on its null entry.
GlFunctions FakeGl() {
    GlFunctions f;
    f.CreateShader = [](GLenum) { return g_fake.Make(Kind::Shader); };
    f.ShaderSource = [](GLuint, GLsizei, const GLchar* const*, const GLint*) {};
    f.CompileShader = [](GLuint s) { g_fake.compiled[s] = ++g_fake.compiles != g_fake.failCompile; };
    f.GetShaderiv = [](GLuint s, GLenum, GLint* v) { *v = g_fake.compiled[s] ? GL_TRUE : GL_FALSE; };
    f.GetShaderInfoLog = [](GLuint, GLsizei, GLsizei*, GLchar* log) { log[0] = '\0'; };
    f.DeleteShader = [](GLuint s) { g_fake.Drop(s, Kind::Shader); };
    f.CreateProgram = [] { return g_fake.Make(Kind::Program); };
    f.AttachShader = [](GLuint, GLuint) {};
    f.LinkProgram = [](GLuint p) { g_fake.linked[p] = ++g_fake.links != g_fake.failLink; };
    f.GetProgramiv = [](GLuint p, GLenum, GLint* v) { *v = g_fake.linked[p] ? GL_TRUE : GL_FALSE; };
    f.GetProgramInfoLog = [](GLuint, GLsizei, GLsizei*, GLchar* log) { log[0] = '\0'; };
    f.DeleteProgram = [](GLuint p) { g_fake.Drop(p, Kind::Program); };
    f.GetUniformLocation = [](GLuint, const GLchar*) { return GLint{0}; };
    f.GenBuffers = [](GLsizei n, GLuint* b) { MakeN(n, b, Kind::Buffer); };
    f.GenVertexArrays = [](GLsizei n, GLuint* a) { MakeN(n, a, Kind::VertexArray); };
    f.GenTextures = [](GLsizei n, GLuint* t) { MakeN(n, t, Kind::Texture); };
    f.DeleteBuffers = [](GLsizei n, const GLuint* b) { DropN(n, b, Kind::Buffer); };
    f.DeleteVertexArrays = [](GLsizei n, const GLuint* a) { DropN(n, a, Kind::VertexArray); };
    f.DeleteTextures = [](GLsizei n, const GLuint* t) { DropN(n, t, Kind::Texture); };
    f.BindVertexArray = [](GLuint) {};
    f.BindBuffer = [](GLenum, GLuint) {};
    f.EnableVertexAttribArray = [](GLuint) {};
    f.VertexAttribPointer = [](GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {};
    f.BindTexture = [](GLenum, GLuint) {};
    f.TexParameteri = [](GLenum, GLenum, GLint) {};
    f.TexImage2D = [](GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {};
    f.PixelStorei = [](GLenum, GLint) {};
    f.GetError = [] { return g_fake.error; };
    return f;
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fake = {};
        gl = FakeGl();
    }
    void TearDown() override { gl = GlFunctions{}; }
};

TEST_F(GlRendererTest, AFailedStartLeavesNoGpuObjectBehind) {
    struct Case {
        const char* what;
        int failCompile, failLink;
        GLenum error;
        const char* reason;
    };
    const Case cases[] = {
        {"the first shader", 1, 0, GL_NO_ERROR, "does not compile"},
        {"the mesh fragment shader", 2, 0, GL_NO_ERROR, "does not compile"},
        {"a quad shader, after the mesh program linked", 3, 0, GL_NO_ERROR, "does not compile"},
        {"the quad program's link", 0, 2, GL_NO_ERROR, "do not link"},
        {"a GL error once every object exists", 0, 0, GL_OUT_OF_MEMORY, "GL error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_fake = {};
        g_fake.failCompile = c.failCompile;
        g_fake.failLink = c.failLink;
        g_fake.error = c.error;
        GlRenderer renderer;
        std::string error;
        EXPECT_FALSE(renderer.Initialise(&error));
        EXPECT_FALSE(renderer.ready());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(g_fake.live.empty()) << g_fake.live.size() << " objects left";

        // The next attempt starts clean and works.
        g_fake.failCompile = g_fake.failLink = 0;
        g_fake.error = GL_NO_ERROR;
        EXPECT_TRUE(renderer.Initialise(&error)) << error;
        renderer.Release();
        EXPECT_TRUE(g_fake.live.empty()) << g_fake.live.size() << " objects left";
        EXPECT_EQ(g_fake.wrongDeletes, 0);
    }
}

TEST_F(GlRendererTest, RestartingOrReleasingFreesEverythingOnce) {
    auto renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->Initialise(nullptr));
    const size_t objects = g_fake.live.size();
    EXPECT_GT(objects, 0u);
    ASSERT_TRUE(renderer->Initialise(nullptr)); // a new context: the old objects go first
    EXPECT_EQ(g_fake.live.size(), objects);
    renderer->Release();
    renderer->Release();
    EXPECT_TRUE(g_fake.live.empty());
    EXPECT_EQ(g_fake.wrongDeletes, 0);

    // Released, it holds nothing, so its end calls no GL (the context is gone by then).
    gl = GlFunctions{};
    renderer.reset();
}

} // namespace
