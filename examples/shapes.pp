unit Shapes;

{$mode norvale}

interface

uses
  Sketches;

type
  EShapeError = class(Exception);

  IDrawable = interface
    procedure Draw;
  end;

  TShape = class(TSketch, IDrawable)
  private
    FName: string;
  protected
    function GetArea: Double; virtual; abstract;
  public
    constructor Create(const AName: string);
    procedure Draw; virtual;
    property Area: Double read GetArea;
    property Name: string read FName;
  end;

  TCircle = class(TShape)
  private
    FRadius: Double;
  protected
    function GetArea: Double; override;
  public
    constructor Create(ARadius: Double);
  end;

  TPolygon = class(TShape)
  public
    function Corners: Integer; virtual; abstract;
  end;

  TTriangle = class(TPolygon)
  public
    function Corners: Integer; override;
  end;

  TRectangle = class(TPolygon)
  private
    FWidth, FHeight: Double;
  protected
    function GetArea: Double; override;
  public
    function Corners: Integer; override;
  end;

  TSquare = class(TRectangle);

implementation

constructor TShape.Create(const AName: string);
begin
  inherited Create;
  FName := AName;
end;

procedure TShape.Draw;
begin
  WriteLn(FName);
end;

constructor TCircle.Create(ARadius: Double);
begin
  inherited Create('circle');
  FRadius := ARadius;
end;

function TCircle.GetArea: Double;
begin
  Result := Pi * Sqr(FRadius);
end;

function TTriangle.Corners: Integer;
begin
  Result := 3;
end;

function TRectangle.GetArea: Double;
begin
  Result := FWidth * FHeight;
end;

function TRectangle.Corners: Integer;
begin
  Result := 4;
end;

end.
